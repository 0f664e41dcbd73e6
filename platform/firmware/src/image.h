// Internal: the image header reader behind the exports, working on memory so that tests and the
// fuzz target need no files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tessary/firmware.h"

namespace tessary::firmware {

constexpr size_t kHeaderSize = 128;
constexpr uint32_t kCookie = 0x5A3C0217;
constexpr uint16_t kModuleType = 0x0302;
constexpr uint16_t kFormatVersion = 1;

struct ImageInfo {
  int kind = 0;  // kFirmwarePlatform or kFirmwareApplication
  char name[kFirmwareNameSize] = {};
  char description[kFirmwareDescriptionSize] = {};
  char version[kFirmwareVersionSize] = {};
  uint32_t payload_length = 0;
  uint16_t payload_crc = 0;
};

// Continues a CRC-16/XMODEM over `n` bytes.
uint16_t Crc16Xmodem(uint16_t crc, const uint8_t* bytes, size_t n);

// Reads the first `size` bytes of a file (the whole header when the file has one). Returns 0 with
// `info` filled for a header that passes every check, else the result code (8 for a configuration
// file, 11 when the file ends inside the header).
int ReadHeader(const uint8_t* bytes, size_t size, ImageInfo* info);

// Checks a whole file held in memory: header, length and CRC. Returns the result code.
int CheckImage(const uint8_t* bytes, size_t size, ImageInfo* info);

// Checks the file at `path` without holding its payload in memory. Returns the result code.
int CheckFile(const char* path, ImageInfo* info);

}  // namespace tessary::firmware
