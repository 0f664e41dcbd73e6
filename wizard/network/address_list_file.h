// The address-list file (.csv): a header line, then the first card address with the FTP port,
// user name and password every card shares, then one further address a line. Pure text work, so
// that the reader can be fuzzed and tested without the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessary::wizard {

inline constexpr const char* kAddressListHeader = "IP Address,FTP Server Port,Admin Username,Admin Password";
// A list box counts its entries in 16 bits.
inline constexpr size_t kMaxListedAddresses = 32767;
// A larger file is not an address list.
inline constexpr size_t kMaxAddressListBytes = 4 * 1024 * 1024;

struct AddressListFile {
  std::string header;          // field 1
  std::string first_address;   // field 5
  std::string port, user, password;
  std::vector<std::string> more_addresses;  // fields 9 on, empty fields left out
};

enum class ListReadResult { kRead, kBadHeader, kShort };

// The file's fields in order. A comma ends a field, and so does a line end (CR LF, LF or CR). A
// field that begins with a double quote runs to the closing quote, commas and line ends included;
// two quotes inside it stand for one. Blanks around an unquoted field are dropped.
std::vector<std::string> SplitFields(std::string_view bytes);

// Reads the whole file: kBadHeader when field 1 is not "IP Address", kShort when it ends before
// field 8. Addresses, port and login are not checked here.
ListReadResult ParseAddressList(std::string_view bytes, AddressListFile* list);

// A field as the file holds it: quoted (quotes doubled) when it holds a comma, a quote, a line end
// or blanks at either end, otherwise as it stands.
std::string CsvField(std::string_view value);

// The file text of a list: header, the first entry (empty when there is none) with the port and
// login, then one entry a line; CR LF after every line.
std::string AddressListText(const std::vector<std::string>& entries, const std::string& port,
                            const std::string& user, const std::string& password);

// The port rule: a number equal to 21 or from 5000 to 65535 (fractions and leading zeros count by
// their value); anything that is not a number is refused.
bool PortAccepted(const std::string& text);

// True when a login text holds a line end or a NUL, which the FTP login cannot carry.
bool HasLoginBreak(const std::string& text);

}  // namespace tessary::wizard
