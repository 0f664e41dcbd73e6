// The address-list reader on arbitrary bytes read as a .csv file: a list it reads is written out
// and read back to the same fields.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "network/address_list_file.h"

using namespace tessary::wizard;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AddressListFile list;
  if (ParseAddressList(std::string_view(reinterpret_cast<const char*>(data), size), &list) != ListReadResult::kRead)
    return 0;
  std::vector<std::string> entries = {list.first_address};
  for (const std::string& a : list.more_addresses) entries.push_back(a);
  // An empty first entry is written as an empty field; the rest never are.
  AddressListFile again;
  if (ParseAddressList(AddressListText(entries, list.port, list.user, list.password), &again) != ListReadResult::kRead)
    std::abort();
  if (again.first_address != list.first_address || again.port != list.port || again.user != list.user ||
      again.password != list.password || again.more_addresses != list.more_addresses)
    std::abort();
  PortAccepted(list.port);
  return 0;
}
