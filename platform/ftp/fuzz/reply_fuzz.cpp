// The reply reader on arbitrary bytes from a server: every reply in turn, and the passive ports.
#include <cstdlib>
#include <string_view>

#include "reply.h"

namespace ftp = tessary::ftp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (;;) {
    ftp::Reply reply;
    size_t consumed = 0;
    if (ftp::ParseReply(rest, &reply, &consumed) != ftp::ParseStatus::kComplete) break;
    if (consumed == 0 || consumed > rest.size() || reply.code < 100 || reply.code > 599 ||
        reply.text.size() > ftp::kMaxReplyText) {
      std::abort();
    }
    int port = 0;
    if (ftp::ParsePassivePort(reply.text, &port) && (port < 1 || port > 65535)) std::abort();
    port = 0;
    if (ftp::ParseExtendedPassivePort(reply.text, &port) && (port < 1 || port > 65535)) std::abort();
    rest.remove_prefix(consumed);
  }
  return 0;
}
