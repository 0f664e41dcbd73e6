// The exported calls: file check, then the texts into the caller's buffers.
#include "tessary/firmware.h"

#include <cstring>

#include "image.h"

namespace fw = tessary::firmware;

namespace {

template <size_t N>
void Hand(char* out, const char (&text)[N]) {
  // The reader guarantees a terminator inside N bytes, so this copies at most N.
  if (out != nullptr) std::memcpy(out, text, std::strlen(text) + 1);
}

}  // namespace

extern "C" int CheckValidFile(const char* fileName, char* name, char* description, char* version) {
  fw::ImageInfo info;
  const int result = fw::CheckFile(fileName, &info);
  if (result == kFirmwarePlatform || result == kFirmwareApplication) {
    Hand(name, info.name);
    Hand(description, info.description);
    Hand(version, info.version);
  }
  return result;
}

extern "C" int FileVersion(const char* fileName, char* version) {
  return CheckValidFile(fileName, nullptr, nullptr, version);
}
