// The image header reader and whole-image check on arbitrary bytes taken as a file.
#include <cstdlib>
#include <cstring>

#include "image.h"

namespace fw = tessary::firmware;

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
  return 0;
}
