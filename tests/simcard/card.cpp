/*
 * Plays a device's side of a serial line on a pseudo-terminal master. Run reads one byte at a time
 * and feeds a console line editor until a login ending in " -p" switches to packet mode, where
 * each SOH starts a frame. ReadByte drops bytes while the line's rate differs from the card's, and
 * every time-out is given in protocol milliseconds and divided by time_scale into real time. A
 * received frame is checked for length and CRC, then dispatched by its type byte: to the Store for
 * data and Get, back to the menu, or to a reboot that discards input for a while. Every reply
 * passes through SendFrame, which numbers it and applies the fault options for that number before
 * writing it, either at once or paced at the line rate.
 */
#include "card.h"

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace simcard {

namespace {

constexpr char kUserPrompt[] = "\n\rUser Name : ";
constexpr char kPasswordPrompt[] = "\n\rPassword  : ";
constexpr char kMenu[] =
    "\n\r------- Control Console -------\n\r"
    "\n\r     1- Device Manager\n\r     2- Network\n\r     3- System\n\r     4- Logout\n\r\n\r> ";
// SOH starts every frame in both directions; in packet mode any other byte between frames is
// skipped.
constexpr uint8_t kSoh = 0x01;

enum class Stage { kUserName, kPassword, kMenu, kPacket };

int64_t MonotonicUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Uses the monotonic clock, so changes to the wall clock cannot move a deadline.
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

bool Listed(const std::vector<unsigned>& list, unsigned n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

speed_t SpeedOf(const std::string& baud) {
  static const struct {
    const char* text;
    speed_t speed;
  } rates[] = {{"1200", B1200}, {"2400", B2400}, {"4800", B4800}, {"9600", B9600},
               {"19200", B19200}, {"38400", B38400}, {"57600", B57600}, {"115200", B115200}};
  for (const auto& r : rates) {
    if (baud == r.text) return r.speed;
  }
  // Only the eight listed texts are known; any other text, such as "9601", gives B0, which
  // KnownRate treats as unknown.
  return B0;
}

// Rewrites the items of a data payload so that every item names `instance`.
Bytes Reinstance(const Bytes& payload, uint8_t instance) {
  // The first two bytes, type and kind, are kept as they are. Each item is a byte, a length byte
  // and that many bytes. An existing 0xFE marker and its instance byte are skipped, and for a
  // nonzero instance a new 0xFE marker goes before every item: items 03 01 41 with instance 2
  // become FE 02 03 01 41. Copying stops at 0xFF or at an item cut short, and one 0xFF is always
  // appended.
  Bytes out = payload.substr(0, 2);
  size_t i = 2;
  while (i < payload.size() && static_cast<uint8_t>(payload[i]) != 0xFF) {
    if (static_cast<uint8_t>(payload[i]) == 0xFE) i += 2;
    if (i + 2 > payload.size()) break;
    const size_t len = static_cast<uint8_t>(payload[i + 1]);
    if (instance != 0) {
      out += '\xFE';
      out += static_cast<char>(instance);
    }
    out += payload.substr(i, 2 + len);
    i += 2 + len;
  }
  return out + '\xFF';
}

class Card {
 public:
  Card(int master, const Options& options, Store& store)
      : master_(master), options_(options), store_(store), speed_(SpeedOf(options.baud)) {
    // The log is opened for appending once and then stays open, because the card never ends.
    if (!options.log_path.empty()) log_ = std::fopen(options.log_path.c_str(), "a");
  }

  [[noreturn]] void Run() {
    for (;;) {
      // With no time-out, -1 comes back only from a poll error, so the loop just tries again. In
      // packet mode, skipping every byte but SOH also passes over noise between frames.
      const int byte = ReadByte(-1);
      if (byte < 0) continue;
      if (stage_ == Stage::kPacket) {
        if (byte == kSoh) ReadFrame();
      } else {
        Console(static_cast<uint8_t>(byte));
      }
    }
  }

 private:
  // 500 protocol ms at time_scale 10 gives 50000 us. main refuses a time_scale of 0.
  int64_t RealUs(int64_t protocol_ms) const { return protocol_ms * 1000 / options_.time_scale; }

  void Sleep(unsigned protocol_ms) {
    const int64_t us = RealUs(protocol_ms);
    timespec ts{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    // nanosleep writes the remaining time back into ts, so a sleep cut short by a signal resumes
    // for only what is left.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }

  void Log(const char* format, const std::string& text) {
    if (log_ == nullptr) return;
    std::fprintf(log_, format, text.c_str());
    std::fputc('\n', log_);
    // Each event is flushed at once so that a test reading the log sees it without delay.
    std::fflush(log_);
  }

  // The host's bytes reach the card only when the line runs at the card's rate; at any other rate
  // they are garbage that the card's receiver throws away.
  bool RateMatches() {
    termios tio{};
    // A failure to read the line settings also counts as a mismatch.
    return tcgetattr(master_, &tio) == 0 && cfgetospeed(&tio) == speed_;
  }

  // One byte, or -1 after `timeout_ms` protocol milliseconds of silence (-1 waits for ever), and
  // never less than `floor_us` real microseconds.
  int ReadByte(int64_t timeout_ms, int64_t floor_us = 0) {
    // A deadline of -1 means no limit. Example: 500 ms at time_scale 10 is 50000 us, which
    // floor_us 250000 raises to 250000.
    const int64_t deadline = timeout_ms < 0 ? -1 : MonotonicUs() + std::max(RealUs(timeout_ms), floor_us);
    for (;;) {
      int wait = -1;
      if (deadline >= 0) {
        const int64_t left = deadline - MonotonicUs();
        if (left <= 0) return -1;
        // Rounds up for poll, so 1500 us left waits 2 ms and never wakes early. When poll returns
        // 0, the loop goes round again and the deadline check ends the read.
        wait = static_cast<int>((left + 999) / 1000);
      }
      pollfd pfd{master_, POLLIN, 0};
      const int ready = poll(&pfd, 1, wait);
      if (ready < 0 && errno != EINTR) return -1;
      if (ready <= 0) continue;
      if ((pfd.revents & POLLIN) == 0) {
        usleep(10000);  // no host on the line
        continue;
      }
      uint8_t byte = 0;
      if (read(master_, &byte, 1) != 1) continue;
      // A byte read at the wrong rate is thrown away and the wait goes on under the same deadline.
      if (RateMatches()) return byte;
    }
  }

  void Send(const Bytes& bytes) {
    if (options_.paced) return SendPaced(bytes);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t w = write(master_, bytes.data() + done, bytes.size() - done);
      // EINTR and EAGAIN retry the write; any other error abandons the bytes still unsent.
      if (w < 0 && errno != EINTR && errno != EAGAIN) return;
      if (w > 0) done += static_cast<size_t>(w);
    }
  }

  // One byte at a time, each leaving when a real line of the card's rate would have carried the ones
  // before it: start, eight data and stop bits a byte. Absolute deadlines keep a late wake-up from
  // adding up over a long reply.
  void SendPaced(const Bytes& bytes) {
    // Ten bit times a byte: at 9600 baud and time_scale 1 that is 10e9 / 9600 = 1041666 ns, about
    // 1.04 ms. main has already checked the rate with KnownRate, so stoll gets a listed number.
    const long long byte_ns = 10LL * 1000000000LL / std::stoll(options_.baud) / options_.time_scale;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (char c : bytes) {
      while (write(master_, &c, 1) != 1) {
        if (errno != EINTR && errno != EAGAIN) return;
      }
      next.tv_nsec += byte_ns;
      // Moves whole seconds out of tv_nsec so that clock_nanosleep gets a normalised absolute
      // time.
      while (next.tv_nsec >= 1000000000L) {
        next.tv_nsec -= 1000000000L;
        ++next.tv_sec;
      }
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
      }
    }
  }

  // Sends one frame of packet mode, with whatever fault its number asks for.
  void SendFrame(Bytes payload) {
    // The login acknowledgement is number 1. A dropped frame still uses up its number.
    const unsigned n = ++replies_;
    if (Listed(options_.drop, n)) {
      Log("dropped reply %s", std::to_string(n));
      return;
    }
    if (Listed(options_.other_kind, n)) {
      if (payload[0] == 0) {
        // A data reply's kind byte moves to the next of seven values, with 6 wrapping to 0. Any
        // other reply, such as an acknowledgement, is replaced by a fixed data payload.
        payload[1] = static_cast<char>((static_cast<uint8_t>(payload[1]) + 1) % 7);
      } else {
        payload = Bytes("\x00\x02\xFF", 3);
      }
    }
    if (Listed(options_.other_instance, n) && payload[0] == 0 && payload.size() > 2) {
      // The items are made to name one instance above the one that the last received frame named.
      payload = Reinstance(payload, static_cast<uint8_t>(last_instance_ + 1));
    }
    // The length covers the two CRC bytes and the payload. Length and CRC both go out low byte
    // first.
    const size_t length = payload.size() + 2;
    uint16_t crc = Crc(reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
    // Flipping one bit in each CRC byte always produces a mismatch.
    if (Listed(options_.bad_crc, n)) crc ^= 0x0101;
    Bytes frame;
    if (Listed(options_.noise, n)) frame += "\x55\xAA\r\n#";
    frame += static_cast<char>(kSoh);
    frame += static_cast<char>(length & 0xFF);
    frame += static_cast<char>(length >> 8);
    frame += static_cast<char>(crc & 0xFF);
    frame += static_cast<char>(crc >> 8);
    frame += payload;
    if (auto late = options_.late.find(n); late != options_.late.end()) Sleep(late->second);
    Log("sent %s", Hex(frame));
    Send(frame);
  }

  void Acknowledge() { SendFrame(Bytes(1, '\x02')); }

  void Console(uint8_t byte) {
    // The text is copied and line_ cleared before Line runs, so the next line always starts empty.
    if (byte == '\r') {
      const std::string line = line_;
      line_.clear();
      Line(line);
    } else if (byte == 0x03) {
      line_.clear();
      if (stage_ == Stage::kMenu) Send(kMenu);
    } else if (byte >= 0x20 && byte < 0x7F && line_.size() < 256) {
      line_ += static_cast<char>(byte);
    }
  }

  void Line(const std::string& line) {
    switch (stage_) {
      case Stage::kUserName:
        if (line.empty()) {
          Send(kUserPrompt);
        } else {
          name_ = line;
          stage_ = Stage::kPassword;
          Send(kPasswordPrompt);
        }
        return;
      case Stage::kPassword: {
        // The password is compared without the " -p" suffix, so "rvt -p" checks "rvt".
        // refuse_password makes every login at this step fail, for the console as well as for
        // packet mode.
        const bool packet = line.size() >= 3 && line.compare(line.size() - 3, 3, " -p") == 0;
        const std::string password = packet ? line.substr(0, line.size() - 3) : line;
        const bool good = !line.empty() && !options_.refuse_password && name_ == options_.user &&
                          password == options_.password;
        Log("login %s", std::string(good ? (packet ? "packet " : "console ") : "refused ") + name_);
        if (!good) {
          stage_ = Stage::kUserName;
          Send(kUserPrompt);
        } else if (packet) {
          stage_ = Stage::kPacket;
          // This acknowledgement is reply number 1 for the fault options.
          Acknowledge();
        } else {
          stage_ = Stage::kMenu;
          Send(kMenu);
        }
        return;
      }
      case Stage::kMenu:
        // Only "4" logs out; any other line draws the menu again.
        if (line == "4") {
          stage_ = Stage::kUserName;
          Send(kUserPrompt);
        } else {
          Send(kMenu);
        }
        return;
      case Stage::kPacket:
        return;
    }
  }

  // Gave up inside a frame: say so and go back to the console.
  void FrameTimedOut() {
    // The empty text fills the %s, because Log always takes one text.
    Log("frame timed out%s", "");
    Send("TO");
    stage_ = Stage::kUserName;
  }

  // A lone SOH times out after the frame gap, in protocol time, so that a host reviving the console
  // hears "TO" within its read time-out. Once a frame is under way, a sped-up clock must not turn a
  // moment's scheduling delay on a busy machine into a lost frame, so gaps inside it get a floor.
  void ReadFrame() {
    constexpr int64_t kInFrameFloorUs = 250000;
    uint8_t head[2];
    for (int i = 0; i < 2; ++i) {
      // Only the first length byte waits for the plain frame gap; the second length byte and every
      // body byte also get the real-time floor.
      const int b = ReadByte(options_.frame_gap_ms, i == 0 ? 0 : kInFrameFloorUs);
      if (b < 0) return FrameTimedOut();
      head[i] = static_cast<uint8_t>(b);
    }
    // Little-endian: head bytes 05 00 mean five body bytes, two for the CRC and three for the
    // payload. A length outside 3..512 is logged and dropped without a reply, and the card stays
    // in packet mode.
    const size_t length = head[0] | (head[1] << 8);
    if (length < 3 || length > 512) {
      Log("bad length %s", std::to_string(length));
      return;
    }
    Bytes body;
    while (body.size() < length) {
      const int b = ReadByte(options_.frame_gap_ms, kInFrameFloorUs);
      if (b < 0) return FrameTimedOut();
      body += static_cast<char>(b);
    }
    const uint16_t crc = static_cast<uint16_t>(static_cast<uint8_t>(body[0]) | (static_cast<uint8_t>(body[1]) << 8));
    const Bytes payload = body.substr(2);
    // A frame with a bad CRC gets no reply, so the host sees only a missing acknowledgement.
    if (Crc(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()) != crc) {
      Log("bad CRC%s", "");
      return;
    }
    Frame(payload);
  }

  void Frame(const Bytes& payload) {
    const auto* rest = reinterpret_cast<const uint8_t*>(payload.data()) + 1;
    const size_t count = payload.size() - 1;
    // Taken from an 0xFE marker right after the kind byte, and 0 otherwise; SendFrame uses it for
    // the other_instance fault.
    last_instance_ = count >= 2 && rest[1] == 0xFE && count >= 3 ? rest[2] : 0;
    switch (static_cast<uint8_t>(payload[0])) {
      case 0:
        Log("data %s", Hex(payload));
        // Only data that the store accepts is acknowledged; a malformed payload gets no reply.
        if (store_.Take(rest, count)) Acknowledge();
        return;
      case 1: {
        Log("get %s", Hex(payload));
        const Bytes answer = store_.Answer(rest, count);
        if (!answer.empty()) SendFrame(answer);
        return;
      }
      case 4:
        Log("end packet mode%s", "");
        // The acknowledgement is sent while the card is still in packet mode, then the card
        // returns to its menu.
        Acknowledge();
        stage_ = Stage::kMenu;
        return;
      case 5:
        if (options_.refuse_reset) {
          Log("reset refused%s", "");
          return;
        }
        Log("reset%s", "");
        // The acknowledgement goes out before the silent reboot, so the host still receives it.
        Acknowledge();
        Reboot();
        return;
      default:
        Log("unknown %s", Hex(payload));
        return;
    }
  }

  // Deaf and dumb while rebooting; the store survives, as the card's flash does.
  void Reboot() {
    const int64_t until = MonotonicUs() + RealUs(options_.reboot_ms);
    for (;;) {
      const int64_t left = until - MonotonicUs();
      if (left <= 0) break;
      // Turns the real time left back into protocol ms, rounded up: 300000 us at time_scale 10
      // gives 3000 ms, which RealUs turns back into 300000 us. Any byte that arrives meanwhile is
      // read and discarded.
      ReadByte((left * options_.time_scale + 999) / 1000);
    }
    // A half-typed line is lost and login starts over, while the store is left as it was.
    line_.clear();
    stage_ = Stage::kUserName;
    Log("rebooted%s", "");
  }

  static std::string Hex(const Bytes& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char b : bytes) {
      // Prints upper-case pairs separated by single spaces, such as "01 05 00". buf holds a space,
      // two digits and the terminator.
      std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", b);
      out += buf;
    }
    return out;
  }

  int master_;
  // Options and store are held by reference, so the caller's objects must outlive the card, which
  // never ends.
  const Options& options_;
  Store& store_;
  speed_t speed_;
  FILE* log_ = nullptr;
  Stage stage_ = Stage::kUserName;
  std::string line_;
  std::string name_;
  // Counts every frame passed to SendFrame, dropped ones included.
  unsigned replies_ = 0;
  uint8_t last_instance_ = 0;
};

}  // namespace

bool KnownRate(const std::string& baud) { return SpeedOf(baud) != B0; }

// CRC-16 with polynomial 0x1021 and start value 0, computed bit by bit. No bytes give 0, and the
// single byte 0x01 gives 0x1021.
uint16_t Crc(const uint8_t* bytes, size_t count) {
  uint16_t crc = 0;
  for (size_t i = 0; i < count; ++i) {
    crc ^= static_cast<uint16_t>(bytes[i] << 8);
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

void Run(int master, const Options& options, Store& store) {
  // The static card is built on the first call only. Its references to options and store stay
  // valid because Run never returns.
  static Card card(master, options, store);
  card.Run();
}

}  // namespace simcard
