/*
 * Reads FTP replies out of a buffer of received bytes and takes data ports out of passive-mode
 * reply texts. ParseReply walks the buffer line by line, taking the code from the first line and
 * joining each line's text through AppendText, which keeps the text within kMaxReplyText. It
 * reports nothing as consumed until a whole reply is present, so the caller can keep appending
 * bytes and parse again. The two port readers work on the text of an already parsed reply.
 */
#include "reply.h"

#include <cctype>

namespace tessary::ftp {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The code of a line that begins with three digits, the first 1 to 5; else 0.
int LineCode(std::string_view line) {
  if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2])) return 0;
  if (line[0] < '1' || line[0] > '5') return 0;
  return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

void AppendText(std::string_view piece, std::string* text) {
  // A separating blank is added only while there is room, and control characters become blanks, so
  // the text stays one printable line.
  if (!text->empty() && text->size() < kMaxReplyText) text->push_back(' ');
  for (char c : piece) {
    if (text->size() >= kMaxReplyText) return;
    text->push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
  }
}

}  // namespace

ParseStatus ParseReply(std::string_view data, Reply* reply, size_t* consumed) {
  Reply read;
  size_t pos = 0;
  bool first = true;
  for (;;) {
    const size_t end = data.find('\n', pos);
    if (end == std::string_view::npos) {
      return data.size() > kMaxReplyBytes ? ParseStatus::kMalformed : ParseStatus::kIncomplete;
    }
    // A line that ends more than 64 KiB from the start of the reply is refused, even though it is
    // complete.
    if (end >= kMaxReplyBytes) return ParseStatus::kMalformed;
    std::string_view line = data.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;

    const int code = LineCode(line);
    // "230" or "230 text" ends a reply; "230-text" opens or continues one.
    const bool last = line.size() == 3 || (line.size() > 3 && line[3] == ' ');
    if (first) {
      // The first line needs a valid code followed by a blank, a hyphen or nothing; "220x" is
      // malformed.
      if (code == 0 || (line.size() > 3 && line[3] != ' ' && line[3] != '-')) {
        return ParseStatus::kMalformed;
      }
      read.code = code;
      first = false;
      AppendText(line.substr(line.size() > 3 ? 4 : 3), &read.text);
      if (last) break;
      continue;
    }
    // Only a line with the first line's code ends the reply, so a "250 x" inside a 230 reply is
    // kept as text.
    if (code == read.code && last) {
      AppendText(line.substr(line.size() > 3 ? 4 : 3), &read.text);
      break;
    }
    // Inner lines may repeat the code with a hyphen; that prefix is not part of the text.
    if (code == read.code && line.size() > 3 && line[3] == '-') line.remove_prefix(4);
    AppendText(line, &read.text);
  }
  while (!read.text.empty() && read.text.back() == ' ') read.text.pop_back();
  *reply = std::move(read);
  *consumed = pos;
  return ParseStatus::kComplete;
}

bool ParsePassivePort(std::string_view text, int* port) {
  for (size_t start = 0; start < text.size(); ++start) {
    // A group starts only at a digit that does not follow another digit, so "1234,..." is not read
    // from its "234".
    if (!IsDigit(text[start]) || (start > 0 && IsDigit(text[start - 1]))) continue;
    int numbers[6];
    size_t pos = start;
    int count = 0;
    for (; count < 6; ++count) {
      if (pos >= text.size() || !IsDigit(text[pos])) break;
      int value = 0;
      size_t digits = 0;
      while (pos < text.size() && IsDigit(text[pos]) && digits < 4) {
        value = value * 10 + (text[pos++] - '0');
        ++digits;
      }
      // At most four digits are read, and a fifth digit or a value above 255 abandons this start.
      if (value > 255 || (pos < text.size() && IsDigit(text[pos]))) break;
      numbers[count] = value;
      if (count < 5) {
        if (pos >= text.size() || text[pos] != ',') break;
        ++pos;
      }
    }
    if (count < 6) continue;
    // For example, "(10,0,0,1,19,137)" gives 19 * 256 + 137 = 5001.
    const int value = numbers[4] * 256 + numbers[5];
    // The first complete group decides: a port of 0 returns false without looking further.
    if (value == 0) return false;
    *port = value;
    return true;
  }
  return false;
}

bool ParseExtendedPassivePort(std::string_view text, int* port) {
  for (size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', open + 1)) {
    size_t pos = open + 1;
    if (pos + 3 > text.size()) return false;
    const char d = text[pos];
    // The delimiter must be printable, not a digit and repeated three times, as in "(|||6446|)",
    // which gives 6446.
    if (d < 33 || d > 126 || IsDigit(d) || text[pos + 1] != d || text[pos + 2] != d) continue;
    pos += 3;
    int value = 0;
    size_t digits = 0;
    while (pos < text.size() && IsDigit(text[pos]) && digits < 6) {
      value = value * 10 + (text[pos++] - '0');
      ++digits;
    }
    if (digits == 0 || pos + 1 >= text.size() || text[pos] != d || text[pos + 1] != ')') continue;
    // A port out of range ends the search with false instead of trying the next "(".
    if (value < 1 || value > 65535) return false;
    *port = value;
    return true;
  }
  return false;
}

}  // namespace tessary::ftp
