// Test peer: firmware image files laid out with the firmware layer's own header constants and CRC,
// whole or spoilt in the one way that each result of the layer's check names.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

// The layer's reader header (not exported): its constants and its CRC are the writer's.
#include "../../platform/firmware/src/image.h"

namespace tessary::wizard::testing {

namespace fw = tessary::firmware;

struct ImageSpec {
  uint8_t kind = 1;  // 1 platform, 2 application
  std::string name = "QelOS";
  std::string description = "Platform module";
  std::string version = "v2.10";
  std::string payload = std::string(70000, 'p');
};

// Ways to spoil an image, one for each refusal of the check.
enum class Spoil { kNone, kMagic, kCookie, kModuleType, kCrc, kTruncated, kTrailingByte };

inline std::string FirmwareImage(const ImageSpec& spec, Spoil spoil = Spoil::kNone) {
  std::string h(fw::kHeaderSize, '\0');
  auto put = [&h](size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) h[at + i] = static_cast<char>(value >> (8 * i));
  };
  auto text = [&h](size_t at, size_t width, const std::string& value) {
    h.replace(at, std::min(width - 1, value.size()), value.substr(0, width - 1));
  };
  h.replace(0, 4, "TFWI");
  put(4, fw::kFormatVersion, 2);
  put(6, fw::kHeaderSize, 2);
  put(8, fw::kCookie, 4);
  put(12, fw::kModuleType, 2);
  h[14] = static_cast<char>(spec.kind);
  text(16, kFirmwareNameSize, spec.name);
  text(28, kFirmwareDescriptionSize, spec.description);
  text(68, kFirmwareVersionSize, spec.version);
  put(80, static_cast<uint32_t>(spec.payload.size()), 4);
  put(84, fw::Crc16Xmodem(0, reinterpret_cast<const uint8_t*>(spec.payload.data()), spec.payload.size()), 2);
  std::string image = h + spec.payload;
  switch (spoil) {
    case Spoil::kNone: break;
    case Spoil::kMagic: image[0] = 'X'; break;
    case Spoil::kCookie: image[8] ^= 0x01; break;
    case Spoil::kModuleType: image[12] ^= 0x01; break;
    case Spoil::kCrc: image.back() ^= 0x55; break;
    case Spoil::kTruncated: image.pop_back(); break;
    case Spoil::kTrailingByte: image.push_back('\0'); break;
  }
  return image;
}

// A binary configuration file's leading bytes, as the check recognises one.
inline std::string ConfigFileLead() {
  std::string bytes(128, '\0');
  const unsigned char lead[] = {0xFF, 0xFF, 0x01, 0x00, 'Q', 'M', 'V', '0', '0', '1'};
  bytes.replace(0, sizeof lead, reinterpret_cast<const char*>(lead), sizeof lead);
  bytes.replace(22, 14, "ZNIKConfigFile");
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace tessary::wizard::testing
