/*
 * Splits a configuration text into tokens, one per call, reading each character according to a
 * start state. A line starts in Initial. A '[' leads to a section name, a known key leads to
 * AfterKey, and the '=' after it picks a number, word or date-time state by the key's kind. A line
 * feed returns the state to Initial and clears the key kind, while the section lasts until the
 * next section name. Value shapes are measured by matchers that return the longest match length.
 */
#include "scanner.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace quillet {
namespace {

// Character classes by table: one lookup per character instead of a chain of comparisons.
enum CharClass : std::uint8_t {
  kDigit = 1,
  kLetter = 2,
  kNameChar = 4,  // letters, digits, '-', '/', '_'
  kBlank = 8,     // ' ', '\t', '\r'
  kWordChar = 16, // printable characters other than blank and the four that text values leave out
};

// Built at compile time for all 256 byte values; is() indexes it through unsigned char, so bytes
// above 0x7f do not give a negative index.
constexpr std::array<std::uint8_t, 256> kClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t k = 0;
    bool digit = c >= '0' && c <= '9';
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (digit) k |= kDigit;
    if (letter) k |= kLetter;
    if (digit || letter || c == '-' || c == '/' || c == '_') k |= kNameChar;
    if (c == ' ' || c == '\t' || c == '\r') k |= kBlank;
    if (c > ' ' && c < 0x7f && c != '?' && c != '\\' && c != '`' && c != '~') k |= kWordChar;
    classes[static_cast<std::size_t>(c)] = k;
  }
  return classes;
}();

bool is(char c, CharClass k) { return (kClasses[static_cast<unsigned char>(c)] & k) != 0; }
bool isDigit(char c) { return is(c, kDigit); }
bool isLetter(char c) { return is(c, kLetter); }

// Length of the run of characters of class `k` at the start of `s`.
std::size_t spanOf(std::string_view s, CharClass k) {
  std::size_t n = 0;
  while (n < s.size() && is(s[n], k)) ++n;
  return n;
}

std::size_t matchName(std::string_view s) {
  // A name must start with a letter, after which letters, digits, '-', '/' and '_' may follow;
  // "ab-c/9 x" gives 6.
  if (s.empty() || !isLetter(s[0])) return 0;
  return 1 + spanOf(s.substr(1), kNameChar);
}

bool digitsAt(std::string_view s, std::size_t at, std::size_t count) {
  if (at + count > s.size()) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!isDigit(s[i])) return false;
  }
  return true;
}

// Every length (1 to 3) at which a part of a dotted address can end.
std::size_t octetLengths(std::string_view s, std::size_t at, std::size_t out[3]) {
  std::size_t count = 0;
  if (digitsAt(s, at, 1)) out[count++] = 1;
  if (digitsAt(s, at, 2)) out[count++] = 2;
  if (digitsAt(s, at, 3)) {
    char a = s[at], b = s[at + 1], c = s[at + 2];
    // Three digits pass only up to 255: 249 passes on its second digit, 256 fails on its third and
    // 300 on its first. Leading zeros, as in 007, pass.
    if (a == '0' || a == '1' || (a == '2' && b <= '4') || (a == '2' && b == '5' && c <= '5')) {
      out[count++] = 3;
    }
  }
  return count;
}

// Longest end of `parts` dotted parts starting at `at`; 0 when they do not fit.
std::size_t longestIp(std::string_view s, std::size_t at, int parts) {
  std::size_t lengths[3];
  std::size_t count = octetLengths(s, at, lengths);
  std::size_t best = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t end = at + lengths[i];
    if (parts == 1) {
      best = std::max(best, end);
    } else if (end < s.size() && s[end] == '.') {
      best = std::max(best, longestIp(s, end + 1, parts - 1));
    }
  }
  return best;
}

std::size_t matchMonth(std::string_view s, std::size_t at, std::size_t out[2]) {
  std::size_t n = 0;
  if (at < s.size() && s[at] >= '1' && s[at] <= '9') out[n++] = 1;
  // Two-digit months run from 01 to 12. A leading 1 yields both a length-1 and a length-2
  // candidate, and matchDate keeps whichever is followed by '/'.
  if (at + 1 < s.size() && ((s[at] == '0' && s[at + 1] >= '1' && s[at + 1] <= '9') ||
                            (s[at] == '1' && s[at + 1] >= '0' && s[at + 1] <= '2'))) {
    out[n++] = 2;
  }
  return n;
}

std::size_t matchDay(std::string_view s, std::size_t at, std::size_t out[2]) {
  std::size_t n = 0;
  if (at < s.size() && s[at] >= '1' && s[at] <= '9') out[n++] = 1;
  if (at + 1 < s.size() && isDigit(s[at + 1]) &&
      ((s[at] == '0' && s[at + 1] != '0') || s[at] == '1' || s[at] == '2' ||
       (s[at] == '3' && s[at + 1] <= '1'))) {
    out[n++] = 2;
  }
  return n;
}

bool yearAt(std::string_view s, std::size_t at) {
  if (!digitsAt(s, at, 4)) return false;
  int year = (s[at] - '0') * 1000 + (s[at + 1] - '0') * 100 + (s[at + 2] - '0') * 10 + (s[at + 3] - '0');
  return year >= 1998 && year <= 2098;
}

// Index of the rule with the longest match; the earlier rule wins a tie.
std::size_t pickLongest(std::initializer_list<std::size_t> lengths, std::size_t& longest) {
  std::size_t index = 0, i = 0;
  longest = 0;
  for (std::size_t len : lengths) {
    // The comparison is strict, so a tie keeps the earlier index; if every length is zero, the
    // result is index 0 with longest 0.
    if (len > longest) {
      longest = len;
      index = i;
    }
    ++i;
  }
  return index;
}

}  // namespace

std::size_t matchIpAddress(std::string_view s) { return longestIp(s, 0, 4); }

std::size_t matchDate(std::string_view s) {
  std::size_t months[2], days[2];
  std::size_t best = 0;
  std::size_t monthCount = matchMonth(s, 0, months);
  for (std::size_t m = 0; m < monthCount; ++m) {
    std::size_t at = months[m];
    if (at >= s.size() || s[at] != '/') continue;
    std::size_t dayCount = matchDay(s, at + 1, days);
    for (std::size_t d = 0; d < dayCount; ++d) {
      std::size_t slash = at + 1 + days[d];
      // The match ends after the slash and four year digits. For "12/25/2024", month length 2 puts
      // the slash at 2 and day length 2 puts the next one at 5, so the length is 10.
      if (slash < s.size() && s[slash] == '/' && yearAt(s, slash + 1)) best = std::max(best, slash + 5);
    }
  }
  return best;
}

std::size_t matchTime(std::string_view s) {
  if (s.size() < 8 || !digitsAt(s, 0, 2) || s[2] != ':' || !digitsAt(s, 3, 2) || s[5] != ':' ||
      !digitsAt(s, 6, 2)) {
    return 0;
  }
  // Hours run 00 to 23 and minutes and seconds 00 to 59; anything else gives 0, never a shorter
  // match.
  bool hours = s[0] <= '1' || (s[0] == '2' && s[1] <= '3');
  return hours && s[3] <= '5' && s[6] <= '5' ? 8 : 0;
}

std::size_t matchText(std::string_view s) {
  std::size_t end = spanOf(s, kWordChar);
  if (end == 0) return 0;
  for (;;) {
    std::size_t spaces = 0;
    while (end + spaces < s.size() && s[end + spaces] == ' ') ++spaces;
    // Only spaces join words. A tab, or a run of trailing spaces with no word after it, ends the
    // text, so "a b  c  " matches 6 characters.
    std::size_t word = spaces == 0 ? 0 : spanOf(s.substr(end + spaces), kWordChar);
    if (word == 0) return end;
    end += spaces + word;
  }
}

Token Scanner::next() {
  for (;;) {
    if (pos_ >= input_.size()) return Token{};
    std::string_view rest(input_.data() + pos_, input_.size() - pos_);
    char c = rest[0];
    Token token;
    std::size_t len = 1;

    if (c == '\n') {
      // The section is kept, so keys on later lines still resolve against it.
      state_ = StartState::Initial;
      ++line_;
      keyKind_ = 0;
      ++pos_;
      token.code = kLineFeed;
      token.text = rest.substr(0, 1);
      return token;
    }
    if (is(c, kBlank)) {
      // Blanks include '\r', so a CRLF line ending still reaches the line feed branch.
      pos_ += spanOf(rest, kBlank);
      continue;
    }

    // By default a character is its own token; states that match a longer shape replace the code
    // and len.
    token.code = static_cast<unsigned char>(c);
    switch (state_) {
      case StartState::Initial:
        if (c == '[') {
          state_ = StartState::SectionName;
        } else if (isLetter(c)) {
          len = matchName(rest);
          token.text = rest.substr(0, len);
          // A name that is no key of the current section comes back as kWord and leaves the state
          // at Initial.
          token.row = findKey(section_, token.text);
          if (token.row != nullptr) {
            keyKind_ = token.row->kind;
            state_ = StartState::AfterKey;
            token.code = token.row->kind;
          } else {
            token.code = kWord;
          }
        } else if (c == ';') {
          // A comment runs to the line end; a NUL inside it is still reported.
          std::size_t n = 1;
          while (n < rest.size() && rest[n] != '\n' && rest[n] != '\0') ++n;
          pos_ += n;
          continue;
        }
        break;
      case StartState::SectionName:
        if (isLetter(c)) {
          len = matchName(rest);
          token.text = rest.substr(0, len);
          section_ = findSection(token.text);
          token.row = section_;
          // section_ is replaced even when the name is unknown, which leaves nullptr as the
          // current section.
          token.code = section_ != nullptr ? int{kSection} : int{kWord};
        }
        break;
      case StartState::AfterKey:
        // The state stays AfterKey until an '=' arrives; any other character comes back as its
        // byte code.
        if (c == '=') {
          switch (keyKind_) {
            case kDateKey:
            case kTimeKey:
              state_ = StartState::DateTimeValue;
              break;
            case kEnableKey:
            case kStringKey:
            case kAccessKey:
            case kAuthKey:
              state_ = StartState::WordValue;
              break;
            // Every other key kind, the IP and port keys among them, reads a number or an address.
            default:
              state_ = StartState::NumberValue;
              break;
          }
        }
        break;
      case StartState::NumberValue: {
        std::size_t longest = 0;
        std::size_t rule = pickLongest({spanOf(rest, kDigit), matchIpAddress(rest)}, longest);
        if (longest > 0) {
          len = longest;
          token.code = rule == 0 ? kNumber : kIpValue;
        }
        break;
      }
      case StartState::DateTimeValue: {
        // Only three letters are compared, so "nowhere" still yields a 3-character "now" token.
        std::size_t now = rest.substr(0, 3) == "now" ? 3 : 0;
        std::size_t longest = 0;
        std::size_t rule = pickLongest({matchDate(rest), matchTime(rest), now}, longest);
        if (longest > 0) {
          // Indexed by the rule order in the list above, so "now" becomes a kWord token.
          static constexpr int kCodes[] = {kDateValue, kTimeValue, kWord};
          len = longest;
          token.code = kCodes[rule];
        }
        break;
      }
      case StartState::WordValue:
        if (is(c, kWordChar)) {
          len = matchText(rest);
          token.code = kWord;
        }
        break;
    }
    // Only a NUL byte leaves the code at 0 here, because every other path sets a nonzero code.
    if (token.code == 0) token.code = kNulByte;
    token.text = rest.substr(0, len);
    pos_ += len;
    return token;
  }
}

}  // namespace quillet
