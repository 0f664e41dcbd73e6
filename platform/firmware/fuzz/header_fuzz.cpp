// The image header reader and whole-image check on arbitrary bytes taken as a file: in memory, and
// as a real file read by the streaming check behind the export. Both must agree.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image.h"

namespace fw = tessary::firmware;

namespace {

bool SameInfo(const fw::ImageInfo& a, const fw::ImageInfo& b) {
  return a.kind == b.kind && a.payload_length == b.payload_length && a.payload_crc == b.payload_crc &&
         std::strcmp(a.name, b.name) == 0 && std::strcmp(a.description, b.description) == 0 &&
         std::strcmp(a.version, b.version) == 0;
}

// The bytes as a regular file in memory, reached by a path as CheckFile opens it.
struct MemoryFile {
  int fd = memfd_create("firmware-fuzz", MFD_CLOEXEC);
  ~MemoryFile() {
    if (fd >= 0) close(fd);
  }
  bool Fill(const uint8_t* data, size_t size) {
    if (fd < 0 || ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) return false;
    size_t done = 0;
    while (done < size) {
      const ssize_t w = write(fd, data + done, size - done);
      if (w <= 0) return false;
      done += static_cast<size_t>(w);
    }
    return true;
  }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fw::ImageInfo info;
  const int result = fw::CheckImage(data, size, &info);
  if (result < kFirmwareUnknownHeader || result > kFirmwareReadFailed) std::abort();
  if (result == kFirmwarePlatform || result == kFirmwareApplication) {
    // Every text handed on must end inside its buffer.
    if (!std::memchr(info.name, 0, sizeof info.name) ||
        !std::memchr(info.description, 0, sizeof info.description) ||
        !std::memchr(info.version, 0, sizeof info.version)) {
      std::abort();
    }
  }

  static MemoryFile file;
  if (!file.Fill(data, size)) std::abort();
  fw::ImageInfo streamed;
  const int from_file = fw::CheckFile(file.Path().c_str(), &streamed);
  if (from_file != result) {
    std::fprintf(stderr, "CheckFile gave %d where the memory check gave %d\n", from_file, result);
    std::abort();
  }
  if ((result == kFirmwarePlatform || result == kFirmwareApplication) && !SameInfo(info, streamed)) std::abort();
  return 0;
}
