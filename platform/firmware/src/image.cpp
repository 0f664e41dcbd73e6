/*
 * Checks firmware images. ReadHeader classifies the leading bytes and returns 0 only when every
 * header check passes. CheckImage then checks the length and the CRC of a buffer in memory.
 * CheckFile reaches the same result codes by streaming a regular file in 64 KiB chunks. Both whole
 * checks write `info` only when they return the image kind.
 */
#include "image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tessary/crc16.h"

namespace tessary::firmware {
namespace {

constexpr uint8_t kMagic[4] = {'T', 'F', 'W', 'I'};

// What marks a binary configuration file: its leading constants and its magic text.
constexpr uint8_t kConfigLead[10] = {0xFF, 0xFF, 0x01, 0x00, 'Q', 'M', 'V', '0', '0', '1'};
constexpr char kConfigMagic[] = "ZNIKConfigFile";
constexpr size_t kConfigMagicOffset = 22;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The size test of 22 + 14 = 36 bytes also covers the 10-byte lead compared first.
bool IsConfigFile(const uint8_t* bytes, size_t size) {
  const size_t magic_len = sizeof kConfigMagic - 1;
  return size >= kConfigMagicOffset + magic_len &&
         std::memcmp(bytes, kConfigLead, sizeof kConfigLead) == 0 &&
         std::memcmp(bytes + kConfigMagicOffset, kConfigMagic, magic_len) == 0;
}

// Copies a zero-padded text field; false when the field holds no terminator.
template <size_t N>
bool CopyText(const uint8_t* field, char (&out)[N]) {
  // The search spans all N bytes of the field, and N is also the size of `out`. A name "abc"
  // followed by NUL copies 4 bytes, so the copy never exceeds N.
  const void* nul = std::memchr(field, 0, N);
  if (nul == nullptr) return false;
  std::memcpy(out, field, static_cast<size_t>(static_cast<const uint8_t*>(nul) - field) + 1);
  return true;
}

// Reads until `n` bytes arrived or the file ended; -1 on a read error.
ssize_t ReadFull(int fd, uint8_t* buffer, size_t n) {
  // Interrupted reads are retried, so a short count means only that the file ended.
  size_t got = 0;
  while (got < n) {
    const ssize_t r = read(fd, buffer + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<ssize_t>(got);
}

}  // namespace

uint16_t Crc16Xmodem(uint16_t crc, const uint8_t* bytes, size_t n) {
  return tessary::crc::Crc16Xmodem(crc, bytes, n);
}

int ReadHeader(const uint8_t* bytes, size_t size, ImageInfo* info) {
  // The configuration test comes before the magic test. The order of the later checks decides the
  // code a file with several faults gets: a name without NUL plus a wrong cookie gives 3, not 4.
  if (IsConfigFile(bytes, size)) return kFirmwareConfigFile;
  if (size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
    return kFirmwareUnknownHeader;
  }
  // Bytes that begin with the magic but stop short of 128 count as a read failure, not an unknown
  // header.
  if (size < kHeaderSize) return kFirmwareReadFailed;
  if (Le16(bytes + 4) != kFormatVersion || Le16(bytes + 6) != kHeaderSize) {
    return kFirmwareUnknownHeader;
  }
  // Fields are gathered in a local record so that `info` stays untouched on every failure.
  ImageInfo read;
  if (!CopyText(bytes + 16, read.name) || !CopyText(bytes + 28, read.description) ||
      !CopyText(bytes + 68, read.version)) {
    return kFirmwareUnknownHeader;
  }
  if (Le32(bytes + 8) != kCookie) return kFirmwareBadCookie;
  if (Le16(bytes + 12) != kModuleType) return kFirmwareBadModuleType;
  switch (bytes[14]) {
    case 1: read.kind = kFirmwarePlatform; break;
    case 2: read.kind = kFirmwareApplication; break;
    default: return kFirmwareBadModuleType;
  }
  read.payload_length = Le32(bytes + 80);
  read.payload_crc = Le16(bytes + 84);
  *info = read;
  return 0;
}

int CheckImage(const uint8_t* bytes, size_t size, ImageInfo* info) {
  ImageInfo read;
  const int header = ReadHeader(bytes, size, &read);
  if (header != 0) return header;
  // ReadHeader has ensured size >= 128, so this cannot wrap. With 200 bytes and a stated length of
  // 72 the sizes match; 71 gives 9 and 73 gives 11.
  const size_t payload = size - kHeaderSize;
  if (payload < read.payload_length) return kFirmwareReadFailed;
  if (payload > read.payload_length) return kFirmwareBadCrc;
  if (Crc16Xmodem(0, bytes + kHeaderSize, payload) != read.payload_crc) return kFirmwareBadCrc;
  *info = read;
  return read.kind;
}

int CheckFile(const char* path, ImageInfo* info) {
  if (path == nullptr) return kFirmwareOpenFailed;
  // Non-blocking so that a named pipe cannot hold the caller; regular files ignore the flag.
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return kFirmwareOpenFailed;
  struct FdCloser {
    int fd;
    ~FdCloser() { close(fd); }
  } closer{fd};

  struct stat st;
  // Pipes, directories and devices are refused here, before any read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return kFirmwareReadFailed;

  uint8_t header[kHeaderSize];
  const ssize_t got = ReadFull(fd, header, sizeof header);
  if (got < 0) return kFirmwareReadFailed;
  ImageInfo read;
  // The actual count is passed on so a short file gets the same code as CheckImage on those bytes.
  const int result = ReadHeader(header, static_cast<size_t>(got), &read);
  if (result != 0) return result;

  // The payload streams through the CRC so that large images need no large buffer.
  uint8_t chunk[64 * 1024];
  uint16_t crc = 0;
  uint32_t left = read.payload_length;
  while (left > 0) {
    const size_t want = left < sizeof chunk ? left : sizeof chunk;
    const ssize_t r = ReadFull(fd, chunk, want);
    // A file ending inside the payload gives 11, as CheckImage does.
    if (r < 0 || static_cast<size_t>(r) < want) return kFirmwareReadFailed;
    crc = Crc16Xmodem(crc, chunk, want);
    left -= static_cast<uint32_t>(want);
  }
  // A one-byte probe finds trailing bytes, which give 9 just as in CheckImage.
  const ssize_t extra = ReadFull(fd, chunk, 1);
  if (extra < 0) return kFirmwareReadFailed;
  if (extra > 0 || crc != read.payload_crc) return kFirmwareBadCrc;
  *info = read;
  return read.kind;
}

}  // namespace tessary::firmware
