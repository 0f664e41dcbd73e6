#include "tessary/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tessary::serial {

std::string DevicePath(const char* name) {
  if (name == nullptr || name[0] == '\0') return "";
  if (name[0] == '/') return name;
  // Exactly "COM1".."COM4"; the letters as Windows compares them, without regard to case.
  if (std::strlen(name) == 4 && strncasecmp(name, "COM", 3) == 0 && name[3] >= '1' && name[3] <= '4') {
    const int index = name[3] - '1';
    const std::string variable = std::string("TESSARY_COM") + name[3];
    const char* mapped = std::getenv(variable.c_str());
    if (mapped != nullptr && mapped[0] != '\0') return mapped;
    return "/dev/ttyS" + std::to_string(index);
  }
  return "";
}

namespace {

struct Rate {
  unsigned baud;
  speed_t speed;
};

constexpr Rate kRates[] = {
    {110, B110},     {300, B300},     {600, B600},     {1200, B1200},   {2400, B2400},
    {4800, B4800},   {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},
    {115200, B115200},
};

// Puts the line in raw 8N1 with the receiver on, modem lines ignored and no flow control of either
// kind: binary frames may hold XON/XOFF bytes.
bool MakeRaw(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

bool BaudFromText(const char* text, unsigned* speed) {
  if (text == nullptr || text[0] == '\0') return false;
  unsigned long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || value > 1000000) return false;
    value = value * 10 + static_cast<unsigned long>(*p - '0');
  }
  for (const Rate& rate : kRates) {
    if (rate.baud == value) {
      if (speed != nullptr) *speed = rate.speed;
      return true;
    }
  }
  return false;
}

Port& Port::operator=(Port&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool Port::Open(const char* name) {
  Close();
  const std::string path = DevicePath(name);
  if (path.empty()) return false;
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // TIOCEXCL alone does not stop a privileged opener, so an advisory lock marks the port as taken
  // for every process that opens it through this layer.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !isatty(fd) || !MakeRaw(fd)) {
    close(fd);
    return false;
  }
  ioctl(fd, TIOCEXCL);
  fd_ = fd;
  return true;
}

bool Port::SetBaud(const char* text) {
  unsigned raw = 0;
  if (fd_ < 0 || !BaudFromText(text, &raw)) return false;
  const speed_t speed = static_cast<speed_t>(raw);
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) return false;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  return tcsetattr(fd_, TCSANOW, &tio) == 0;
}

size_t Port::Read(void* buffer, size_t n, unsigned timeout_ms) {
  Clock& clock = CurrentClock();
  const int64_t deadline = clock.NowMs() + timeout_ms;
  auto* out = static_cast<unsigned char*>(buffer);
  size_t got = 0;
  if (fd_ < 0) {
    // A closed port is silent: the caller still waits out its time-out, as on a dead line.
    clock.Sleep(timeout_ms);
    return 0;
  }
  // Nothing will arrive on a hung-up or failed line, so the rest of the time-out passes asleep, as
  // on a silent line. A hung-up line keeps reporting POLLIN while read gives nothing: without the
  // sleep the loop would spin until the deadline.
  const auto sleep_out = [&] {
    const int64_t left = deadline - clock.NowMs();
    if (left > 0) clock.Sleep(static_cast<unsigned>(left));
  };
  bool dead = false;
  while (got < n) {
    const ssize_t r = read(fd_, out + got, n - got);
    if (r > 0) {
      got += static_cast<size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    // Bytes that came before the hang-up have been read: the line has nothing more to give.
    if (dead) {
      sleep_out();
      break;
    }
    const int64_t remaining = deadline - clock.NowMs();
    if (remaining <= 0) break;
    pollfd pfd{fd_, POLLIN, 0};
    const int ready = poll(&pfd, 1, clock.RealMs(remaining));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) break;
    if (ready < 0 || (pfd.revents & POLLIN) == 0) {
      sleep_out();
      break;
    }
    // Readable and hung up or in error: read once more for what was buffered, then sleep.
    if ((pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) dead = true;
  }
  return got;
}

void Port::WritePaced(const void* bytes, size_t n, unsigned pause_ms) {
  Clock& clock = CurrentClock();
  const auto* in = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < n; ++i) {
    if (fd_ >= 0) {
      if (write(fd_, in + i, 1) < 0 && errno == EAGAIN) {
        // Output queue full: give the line up to a second, as a write time-out would.
        pollfd pfd{fd_, POLLOUT, 0};
        if (poll(&pfd, 1, 1000) > 0 && write(fd_, in + i, 1) < 0) {
          // Lost: the peer's missing answer reports it.
        }
      }
    }
    clock.Sleep(pause_ms);
  }
}

void Port::Close() {
  if (fd_ < 0) return;
  // Leave the device open to the next opener; the lock goes with the descriptor.
  ioctl(fd_, TIOCNXCL);
  close(fd_);
  fd_ = -1;
}

}  // namespace tessary::serial
