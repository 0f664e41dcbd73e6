// Internal: the reader of server replies, working on the bytes received so far.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessary::ftp {

// A reply longer than this without its end is refused rather than buffered for ever.
constexpr size_t kMaxReplyBytes = 64 * 1024;
// The reply text kept for messages.
constexpr size_t kMaxReplyText = 200;

struct Reply {
  int code = 0;      // 100 to 599
  std::string text;  // the lines' texts without their codes, joined by blanks, control characters
                     // replaced by blanks, at most kMaxReplyText characters
};

enum class ParseStatus { kIncomplete, kComplete, kMalformed };

// Reads one reply from the start of `data`: a line "ddd text" or "ddd", or lines from "ddd-text" to
// the first line that begins with the same code followed by a blank or the line's end. Lines end in
// LF, optionally after CR. On kComplete, `consumed` is the length of the reply in bytes.
ParseStatus ParseReply(std::string_view data, Reply* reply, size_t* consumed);

// Finds the six numbers "h1,h2,h3,h4,p1,p2" of a passive-mode reply text and gives the port.
// False when there are none, a number is above 255, or the port is 0.
bool ParsePassivePort(std::string_view text, int* port);

// Finds the port of an extended passive reply text: "(" d d d port d ")" where d is one printable
// delimiter character other than a digit. False when there is none or the port is not 1 to 65535.
bool ParseExtendedPassivePort(std::string_view text, int* port);

}  // namespace tessary::ftp
