/*
 * Moves one settings field between its page control and its record member, in either direction,
 * and compares a page with a card's read-back. Each public function switches on FieldSpec::way.
 * ShowValue turns the member into control state, TakeField turns the control back into the member,
 * and Compare renders both sides as display text, which CompareField enters in the comparison
 * table only when they differ. An access-type field spans three option buttons that share one row
 * index. The FieldValue pointer matching the way must be set: text for the four text-box ways,
 * byte for every other way.
 */
#include "settings/settings_fields.h"

#include <algorithm>
#include <cctype>

#include "forms/config_form.h"
#include "forms/procedures.h"
#include "records/conversions.h"
#include "settings/card_clock.h"
#include "validation/value_checks.h"

namespace tessary::wizard {

namespace {

// Sizes are checked first, so std::equal never reads past the end of b. Each char is cast to
// unsigned char because std::tolower on a negative char is undefined. The comparison is byte by
// byte, so "Rvt" equals "RVT", but non-ASCII letters only match exactly.
bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Each helper fetches the control named by spec.control at spec.index; single controls pass
// kSingle as the index.
forms::TextBox& Text(ConfigForm& f, const FieldSpec& s) { return f.Get<forms::TextBox>(s.control, s.index); }
forms::ComboBox& Combo(ConfigForm& f, const FieldSpec& s) { return f.Get<forms::ComboBox>(s.control, s.index); }
forms::CheckBox& Check(ConfigForm& f, const FieldSpec& s) { return f.Get<forms::CheckBox>(s.control, s.index); }

// The three options of an access-control row, in the order read, write, no access.
struct AccessRow {
  // These are references to the form's own controls, so setting a value through the row changes
  // the page.
  forms::OptionButton& read;
  forms::OptionButton& write;
  forms::OptionButton& none;
};
// Takes element `row` of each of the three option arrays by fixed name; spec.control is not
// consulted, so any kAccess row reads these same arrays.
AccessRow Options(ConfigForm& f, int row) {
  return {f.Get<forms::OptionButton>("acreOption", row), f.Get<forms::OptionButton>("acweOption", row),
          f.Get<forms::OptionButton>("acnaOption", row)};
}
// Converts the option's bool into the Boolean the access conversions take.
Boolean Flag(const forms::OptionButton& option) { return option.value() ? kTrue : kFalse; }

// The page and card texts are what the comparison table shows; they are used only when differs is
// set.
struct Difference {
  bool differs;
  std::string page, card;
};

// card_time is read only by the kDate case; the other cases ignore it.
Difference Compare(ConfigForm& f, const FieldSpec& s, const FieldValue& card, const std::string& card_time) {
  switch (s.way) {
    case Way::kText: {
      const std::string& page = Text(f, s).text();
      return {page != *card.text, page, *card.text};
    }
    case Way::kTextNoCase: {
      const std::string& page = Text(f, s).text();
      return {!EqualNoCase(page, *card.text), page, *card.text};
    }
    case Way::kDate: {
      const std::string& page = Text(f, s).text();
      // The page's SysTime text goes with the card's time, so DateMatches can weigh both clocks
      // when it judges the two dates.
      const std::string& page_time = f.Get<forms::TextBox>("SysTime").text();
      return {!DateMatches(page, *card.text, page_time, card_time), page, *card.text};
    }
    case Way::kTime: {
      const std::string& page = Text(f, s).text();
      return {TimeDiffers(page, *card.text), page, *card.text};
    }
    case Way::kSwitch: {
      // The box's 0 or 1 is compared with the raw card byte. A card byte of 2 against a checked
      // box (1) gives 1 != 2, which is a difference.
      const int page = Check(f, s).value();
      return {page != *card.byte, IntToEnabledWord(static_cast<int16_t>(page)), ByteToEnabledWord(*card.byte)};
    }
    case Way::kZone: {
      const int page = Check(f, s).value();
      // Both sides pass through ByteToFlag first, so any card byte that maps to the box's value
      // counts as equal.
      const int16_t shown = ByteToFlag(*card.byte);
      return {page != shown, IntToEnabledWord(static_cast<int16_t>(page)), IntToEnabledWord(shown)};
    }
    case Way::kAccess: {
      AccessRow row = Options(f, s.index);
      // The three options are encoded into one code and compared with the card byte. The card's
      // text is empty when AccessCodeToWord has no word for that code.
      const unsigned char page = AccessFlagsToCode(Flag(row.read), Flag(row.write), Flag(row.none));
      return {page != *card.byte, AccessFlagsToWord(Flag(row.read), Flag(row.write), Flag(row.none)),
              AccessCodeToWord(*card.byte).value_or(std::string())};
    }
    case Way::kThreshold: {
      // Compared as the number sent: "060" against 60 is no difference.
      const std::string& page = Combo(f, s).text();
      // ByteValue returns an optional, and an empty one never equals a byte. Page text "abc"
      // therefore always differs and is shown as typed.
      return {ByteValue(page) != *card.byte, page, std::to_string(*card.byte)};
    }
    case Way::kLogout: {
      const std::string& page = Combo(f, s).text();
      const std::string shown = LogoutCodeToWord(*card.byte);
      // The words are compared with case ignored, not the codes, so a page word that maps to no
      // code can still match by text.
      return {!EqualNoCase(page, shown), page, shown};
    }
    case Way::kAuth: {
      const std::string& page = Combo(f, s).text();
      // Only the bytes are compared, so any page spelling that AuthWordToByte maps to the card's
      // byte is no difference.
      return {AuthWordToByte(page) != *card.byte, page, AuthByteToWord(*card.byte)};
    }
  }
  // Reached only by a Way value outside the enumerators, which is reported as no difference.
  return {false, {}, {}};
}

}  // namespace

// A negative or out-of-range mark counts as unmarked. With "XXOE", mark 1 is true, mark 2 ('O') is
// false, mark 3 ('E') is false and mark 7 is false.
bool Marked(const std::string& enable, int mark) {
  return mark >= 0 && static_cast<size_t>(mark) < enable.size() &&
         (enable[static_cast<size_t>(mark)] == 'X' || enable[static_cast<size_t>(mark)] == 'x');
}

void ShowField(ConfigForm& f, const FieldSpec& s, const FieldValue& value) {
  // The control is set before the list item is selected.
  ShowValue(f, s, value);
  SelectItem(f, s);
}

void SelectItem(ConfigForm& f, const FieldSpec& s) {
  // A null list skips selection. SetSelected only turns the item on and never clears other
  // selections.
  if (s.list != nullptr) f.Get<forms::ListBox>(s.list).SetSelected(s.item, true);
}

void ShowValue(ConfigForm& f, const FieldSpec& s, const FieldValue& value) {
  switch (s.way) {
    case Way::kText:
    case Way::kTextNoCase:
    case Way::kDate:
    case Way::kTime:
      Text(f, s).SetText(*value.text);
      break;
    case Way::kSwitch:
    case Way::kZone:
      // A check box shows only 0 and 1: any other byte from the card shows as cleared.
      Check(f, s).SetValue(ByteToFlag(*value.byte));
      break;
    case Way::kAccess: {
      Boolean read = kFalse, write = kFalse, none = kFalse;
      AccessCodeToFlags(*value.byte, read, write, none);
      AccessRow row = Options(f, s.index);
      row.read.SetValue(read == kTrue);
      row.write.SetValue(write == kTrue);
      row.none.SetValue(none == kTrue);
      break;
    }
    case Way::kThreshold:
      Combo(f, s).SetText(std::to_string(*value.byte));
      break;
    case Way::kLogout:
      Combo(f, s).SetText(LogoutCodeToWord(*value.byte));
      break;
    case Way::kAuth:
      Combo(f, s).SetText(AuthByteToWord(*value.byte));
      // The click is raised after the text is set, so the combo's handler sees the new
      // authentication type.
      Combo(f, s).Raise(forms::Event::kClick);
      break;
  }
}

// Overwrites the member from the page. The only false result is a threshold whose text ByteValue
// rejects, and in that case the member keeps its old byte.
bool TakeField(ConfigForm& f, const FieldSpec& s, const FieldValue& value) {
  switch (s.way) {
    case Way::kText:
    case Way::kTextNoCase:
    case Way::kDate:
    case Way::kTime:
      *value.text = Text(f, s).text();
      return true;
    case Way::kSwitch:
    case Way::kZone:
      *value.byte = static_cast<unsigned char>(Check(f, s).value());
      return true;
    case Way::kAccess: {
      AccessRow row = Options(f, s.index);
      *value.byte = AccessFlagsToCode(Flag(row.read), Flag(row.write), Flag(row.none));
      return true;
    }
    case Way::kThreshold: {
      // A whole number 0-255 in decimal digits, leading zeros allowed; anything else fails the Set.
      const std::optional<unsigned char> number = ByteValue(Combo(f, s).text());
      if (number) *value.byte = *number;
      return number.has_value();
    }
    case Way::kLogout:
      *value.byte = LogoutWordToCode(Combo(f, s).text());
      return true;
    case Way::kAuth:
      *value.byte = AuthWordToByte(Combo(f, s).text());
      return true;
  }
  // Reached only by a Way value outside the enumerators.
  return false;
}

bool CompareField(ConfigForm& f, const FieldSpec& s, const FieldValue& card, const std::string& card_time) {
  // The comparison table grows by one entry per differing field, in call order.
  const Difference d = Compare(f, s, card, card_time);
  if (d.differs) AddCompareEntry(f, s.label, d.page, d.card);
  return d.differs;
}

}  // namespace tessary::wizard
