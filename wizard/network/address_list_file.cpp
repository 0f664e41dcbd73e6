/*
 * Reads and writes the address-list .csv. SplitFields turns the bytes into one flat run of fields,
 * treating commas and line ends alike as separators and handling double-quoted fields.
 * ParseAddressList then takes the header, the first address, the port, the login and the further
 * addresses by their position in that run. CsvField and AddressListText write the same layout
 * back, quoting only the fields that need it. PortAccepted and HasLoginBreak are the field checks
 * that the page applies to both loading and saving.
 */
#include "network/address_list_file.h"

#include <cmath>
#include <cstdlib>

namespace tessary::wizard {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string Trimmed(std::string_view text) {
  size_t start = 0, end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

}  // namespace

std::vector<std::string> SplitFields(std::string_view bytes) {
  std::vector<std::string> fields;
  size_t pos = 0;
  const size_t n = bytes.size();
  // Example: IP Address,x CR LF "a,b",c gives the fields "IP Address", "x", "a,b" and "c". A
  // separator at the very end adds no empty last field.
  while (pos < n) {
    size_t start = pos;
    while (start < n && IsBlank(bytes[start])) ++start;
    std::string field;
    if (start < n && bytes[start] == '"') {
      size_t i = start + 1;
      for (; i < n; ++i) {
        if (bytes[i] != '"') {
          field += bytes[i];
        } else if (i + 1 < n && bytes[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          break;
        }
      }
      // Anything between the closing quote and the separator belongs to the field, blanks aside.
      size_t rest = i < n ? i + 1 : n;
      size_t end = rest;
      while (end < n && bytes[end] != ',' && !IsLineEnd(bytes[end])) ++end;
      // So "ab"c gives abc.
      field += Trimmed(bytes.substr(rest, end - rest));
      pos = end;
    } else {
      size_t end = start;
      while (end < n && bytes[end] != ',' && !IsLineEnd(bytes[end])) ++end;
      field = Trimmed(bytes.substr(start, end - start));
      pos = end;
    }
    fields.push_back(std::move(field));
    if (pos >= n) break;
    // One separator: a comma, or one line end (CR LF counts once).
    if (bytes[pos] == '\r' && pos + 1 < n && bytes[pos + 1] == '\n') ++pos;
    ++pos;
  }
  return fields;
}

ListReadResult ParseAddressList(std::string_view bytes, AddressListFile* list) {
  std::vector<std::string> fields = SplitFields(bytes);
  *list = {};
  // The header is kept even when it is refused.
  if (!fields.empty()) list->header = fields[0];
  if (fields.empty() || fields[0] != "IP Address") return ListReadResult::kBadHeader;
  // Fields 1 to 3 are not read; the first record's address, port, user name and password are
  // fields 4 to 7.
  if (fields.size() < 8) return ListReadResult::kShort;
  list->first_address = fields[4];
  list->port = fields[5];
  list->user = fields[6];
  list->password = fields[7];
  for (size_t i = 8; i < fields.size(); ++i)
    if (!fields[i].empty()) list->more_addresses.push_back(std::move(fields[i]));
  return ListReadResult::kRead;
}

std::string CsvField(std::string_view value) {
  // Leading or trailing blanks force quotes, because reading trims the blanks of unquoted fields.
  bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
  for (char c : value) quote = quote || c == ',' || c == '"' || IsLineEnd(c);
  if (!quote) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string AddressListText(const std::vector<std::string>& entries, const std::string& port,
                            const std::string& user, const std::string& password) {
  std::string text = std::string(kAddressListHeader) + "\r\n";
  // An empty list still writes the first record, with an empty address.
  text += CsvField(entries.empty() ? "" : entries[0]) + "," + CsvField(port) + "," + CsvField(user) + "," +
          CsvField(password) + "\r\n";
  for (size_t i = 1; i < entries.size(); ++i) text += CsvField(entries[i]) + "\r\n";
  return text;
}

bool PortAccepted(const std::string& text) {
  const std::string trimmed = Trimmed(text);
  if (trimmed.empty()) return false;
  for (char c : trimmed)
    if (!(c >= '0' && c <= '9') && c != '.') return false;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  if (*end != '\0' || !std::isfinite(value)) return false;
  // Accepts 21 or 5000 through 65535. Only digits and dots may appear, so "21.0" passes while
  // "+21" and "21x" fail.
  return value == 21 || (value >= 5000 && value <= 65535);
}

// The explicit length of 3 keeps the NUL among the characters searched for.
bool HasLoginBreak(const std::string& text) { return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

}  // namespace tessary::wizard
