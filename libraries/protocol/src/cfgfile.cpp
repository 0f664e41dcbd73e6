// The binary configuration file: a 128-byte header, the data subpackets of the structure memory
// framed exactly as on the wire, and an end byte. Written beside its final name and renamed, so a
// failure never leaves a half-written file where an earlier one stood.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "link.h"
#include "merrion.h"
#include "session.h"
#include "store.h"
#include "transfer.h"

namespace merrion::transfer {

namespace {

constexpr size_t kHeaderSize = 128;
constexpr uint8_t kKindOrder[] = {2, 0, 3, 4, 5, 6};
constexpr uint8_t kEndMarker = 0xFF;

// Header fields (offset, width).
constexpr size_t kMagicAt = 4;
constexpr char kMagic[] = "QMV001";
constexpr size_t kNameAt = 10;
constexpr size_t kNameWidth = 12;
constexpr size_t kTitleAt = 22;
constexpr char kTitle[] = "ZNIKConfigFile";
constexpr size_t kDateAt = 62;
constexpr size_t kTimeAt = 72;
constexpr size_t kVersionAt = 80;
constexpr size_t kVersionWidth = 10;
constexpr size_t kSizeCountAt = 96;

void BuildHeader(uint8_t* header, const char* name) {
  std::memset(header, 0, kHeaderSize);
  header[0] = 0xFF;
  header[1] = 0xFF;
  header[2] = 0x01;
  std::memcpy(header + kMagicAt, kMagic, sizeof kMagic - 1);
  std::memcpy(header + kNameAt, name, ::strnlen(name, kNameWidth));
  std::memcpy(header + kTitleAt, kTitle, sizeof kTitle - 1);
  char date[11];
  char time[9];
  store::FormatDateTimeStamp(date, time);
  std::memcpy(header + kDateAt, date, 10);
  std::memcpy(header + kTimeAt, time, 8);
  static_assert(sizeof session::kVersion <= kVersionWidth);
  std::memcpy(header + kVersionAt, session::kVersion, sizeof session::kVersion - 1);
  header[90] = 5;
  header[91] = 2;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = ::write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

// The frames of every non-empty instance after the header's place; false on a write failure or
// an instance that cannot be encoded. `length_sum` adds up the frames' length fields.
bool WriteFrames(int fd, uint32_t* length_sum) {
  uint8_t* tx = link::TxBuffer();
  for (uint8_t kind : kKindOrder) {
    for (int instance = 0; instance < store::kInstances; ++instance) {
      uint16_t length = 0;
      const int built = link::BuildSetSubpacket(tx + link::kFrameHead, &length, link::kPayloadRoom,
                                                kind, static_cast<uint8_t>(instance));
      if (built == link::kEmpty) continue;
      if (built != 0) return false;
      link::AppendFrameCrc(tx, &length);
      link::PutFrameHeader(tx, length);
      if (!WriteAll(fd, tx, length + 3u)) return false;
      *length_sum += length;
    }
  }
  return true;
}

// Creates a file of a name not yet taken beside `path`, with the permissions of any new file (the
// kernel applies the umask), and puts its name in `beside`.
int CreateBeside(const std::string& path, std::string& beside) {
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    beside = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

uint16_t SizeCount(uint32_t length_sum) {
  return static_cast<uint16_t>(((length_sum + 1 + kHeaderSize) % 65536) / 1000 + 1);
}

int SaveBinFile(const char* path, const char* name) {
  std::string beside;
  const int fd = CreateBeside(path, beside);
  if (fd < 0) return 1;
  uint8_t header[kHeaderSize];
  BuildHeader(header, name);
  uint32_t length_sum = 0;
  bool ok = ::lseek(fd, kHeaderSize, SEEK_SET) == kHeaderSize &&
            WriteFrames(fd, &length_sum) && WriteAll(fd, &kEndMarker, 1);
  if (ok) {
    const uint16_t count = SizeCount(length_sum);
    header[kSizeCountAt] = static_cast<uint8_t>(count & 0xFF);
    header[kSizeCountAt + 1] = static_cast<uint8_t>(count >> 8);
    ok = ::pwrite(fd, header, kHeaderSize, 0) == static_cast<ssize_t>(kHeaderSize) && ::fsync(fd) == 0;
  }
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(beside.c_str(), path) == 0;
  if (!ok) ::unlink(beside.c_str());
  return ok ? 0 : 1;
}

}  // namespace merrion::transfer

extern "C" int ZNIKSaveBinFile(char* folder, const char* name) {
  if (folder == nullptr || name == nullptr || name[0] == '\0') return 1;
  // Joined in a string of our own: the caller's folder buffer is never written.
  const std::string path = std::string(folder) + name;
  return merrion::transfer::SaveBinFile(path.c_str(), name);
}
