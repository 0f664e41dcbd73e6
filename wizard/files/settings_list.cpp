// The settings list (.csv) writer and reader. Pure: the form's file handling is beside it.
#include "files/settings_list.h"

#include <algorithm>
#include <cctype>
#include <optional>


namespace tessary::wizard {

namespace {

// The four columns in file order.
constexpr SummaryColumn SummaryTable::*kColumns[] = {
    &SummaryTable::SummarySection, &SummaryTable::SummaryCaption, &SummaryTable::SummaryValue,
    &SummaryTable::SummarySelect};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void AppendQuoted(std::string& out, const std::string& cell) {
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The send marks as the table holds them; the file keeps them in lower case.
std::string RestoreMark(const std::string& item) {
  for (const char* mark : {"YES", "NO ", "Send"}) {
    if (Lower(item) == Lower(mark)) return mark;
  }
  return item;
}

// Reads items one after another: an item runs to the next comma or line end; a quoted item runs to
// its closing quote (a doubled quote inside stands for one) and may hold commas and line ends.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}

  // The next item, or nothing when the text has ended or the item is not well formed.
  std::optional<std::string> Next() {
    if (pos_ >= text_.size()) return std::nullopt;
    std::string item;
    if (text_[pos_] == '"') {
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size()) return std::nullopt;  // no closing quote
        char c = text_[pos_++];
        if (c != '"') {
          item += c;
        } else if (pos_ < text_.size() && text_[pos_] == '"') {
          item += '"';
          ++pos_;
        } else {
          break;
        }
      }
      if (pos_ < text_.size() && !IsSeparator(text_[pos_])) return std::nullopt;
    } else {
      while (pos_ < text_.size() && !IsSeparator(text_[pos_])) item += text_[pos_++];
    }
    SkipSeparator();
    return item;
  }

 private:
  static bool IsSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }
  void SkipSeparator() {
    if (pos_ >= text_.size()) return;
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
  }

  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::string SettingsListText(const SummaryTable& table) {
  std::string out;
  for (size_t column = 0; column < std::size(kColumns); ++column) {
    const bool marks = column + 1 == std::size(kColumns);
    for (int row = 0; row < kSettingsListRows; ++row) {
      const std::string& cell = (table.*kColumns[column])[row];
      AppendQuoted(out, marks ? Lower(cell) : cell);
      if (row + 1 < kSettingsListRows) out += ',';
    }
    if (!marks) out += "\r\n";
  }
  return out;
}

SettingsListResult ReadSettingsList(std::string_view text, SummaryTable& table) {
  ItemReader reader(text);
  std::optional<std::string> first = reader.Next();
  if (!first) return SettingsListResult::kInvalidData;
  if (*first != kSettingsListHeader) return SettingsListResult::kBadVersion;
  // Read into a scratch copy: the real table changes only once every item has been read.
  SummaryTable scratch = table;
  scratch.SummarySection[0] = kSettingsListHeader;
  for (size_t column = 0; column < std::size(kColumns); ++column) {
    SummaryColumn& cells = scratch.*kColumns[column];
    for (int row = column == 0 ? 1 : 0; row < kSettingsListRows; ++row) {
      std::optional<std::string> item = reader.Next();
      if (!item) return SettingsListResult::kInvalidData;
      if (row == 0 && column == 1 && *item != "0") return SettingsListResult::kBadVersion;
      if (row == 0 && column == 2 && *item != "0") return SettingsListResult::kInvalidData;
      cells[row] = column == 3 ? RestoreMark(*item) : std::move(*item);
    }
  }
  for (SummaryColumn SummaryTable::*column : kColumns) {
    std::copy_n((scratch.*column).begin(), kSettingsListRows, (table.*column).begin());
  }
  return SettingsListResult::kRead;
}

const char* SettingsListMessage(SettingsListResult result) {
  switch (result) {
    case SettingsListResult::kRead:
      return "";
    case SettingsListResult::kBadVersion:
      return "Error opening file: bad version!";
    case SettingsListResult::kInvalidData:
      return "Error opening file: invalid data!";
  }
  return "";
}

}  // namespace tessary::wizard
