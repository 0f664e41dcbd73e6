/*
 * Tests the firmware image checker against images built here byte by byte. MakeImage lays out a
 * 128-byte header of fixed fields and zero-padded texts, followed by a payload whose CRC-16/XMODEM
 * is computed by an independent bit-wise routine. Each entry of kCases edits a fresh valid image,
 * and the result must match both through CheckValidFile on a file in a per-test temporary folder
 * and through the in-memory fw::CheckImage. Further tests cover handing texts back into caller
 * buffers, leaving buffers untouched on refusal, failures to open or read, null buffers, and the
 * library CRC.
 */
#include "tessary/firmware.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image.h"

namespace fs = std::filesystem;
namespace fw = tessary::firmware;

namespace {

using Bytes = std::vector<uint8_t>;

// Bit-by-bit CRC-16/XMODEM, written apart from the library's table-driven one.
uint16_t SlowCrc(const Bytes& bytes, size_t from) {
  // Starts from 0 and XORs each byte into the top half, then shifts eight times, XORing 0x1021
  // whenever a set top bit falls out. `from` skips the header so only the payload is covered.
  uint16_t crc = 0;
  for (size_t i = from; i < bytes.size(); ++i) {
    crc ^= static_cast<uint16_t>(bytes[i] << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
  }
  return crc;
}

// Little-endian: 0x0302 is stored as 02 then 03.
void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
// Zero-fills the whole field, then copies at most `width` bytes. A text of exactly `width`
// characters is therefore left without a terminator, which the "without terminator" cases rely on.
void PutText(Bytes& b, size_t at, size_t width, const std::string& text) {
  std::memset(&b[at], 0, width);
  std::memcpy(&b[at], text.data(), std::min(width, text.size()));
}

// The generator: an image as documented in the public header. The payload spans more than one of
// the reader's 64 KiB chunks.
struct Spec {
  uint8_t kind = 1;
  std::string name = "QelOS";
  std::string description = "Platform module";
  std::string version = "v3.2.1";
  // 150000 bytes is more than two 64 KiB chunks (131072), so the CRC must be carried across chunk
  // boundaries.
  size_t payload = 150000;
};

Bytes MakeImage(const Spec& spec) {
  // Bytes 0 to 127 are the header and everything after is payload; a payload of 0 gives a
  // header-only image.
  Bytes b(128 + spec.payload, 0);
  std::memcpy(&b[0], "TFWI", 4);
  Put16(b, 4, 1);
  Put16(b, 6, 128);
  Put32(b, 8, 0x5A3C0217);
  Put16(b, 12, 0x0302);
  b[14] = spec.kind;
  PutText(b, 16, 12, spec.name);
  PutText(b, 28, 40, spec.description);
  PutText(b, 68, 10, spec.version);
  Put32(b, 80, static_cast<uint32_t>(spec.payload));
  // The pattern varies along the payload, so flipping or dropping any byte changes the CRC.
  for (size_t i = 128; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  // Written last, once every payload byte is set. Header fields lie outside the covered range, so
  // header edits in kCases are judged by their own checks rather than failing the CRC.
  Put16(b, 84, SlowCrc(b, 128));
  return b;
}

// A binary configuration file laid out as the protocol library writes it: 128-byte header, one
// framed data subpacket, the end marker.
Bytes MakeConfigFile() {
  // The 128-byte header is followed by one data frame and the 0xFF end marker; the checker must
  // tell this apart from an image.
  Bytes b(128, 0);
  Put16(b, 0, 0xFFFF);
  Put16(b, 2, 1);
  PutText(b, 4, 6, "QMV001");
  PutText(b, 10, 12, "qeltemp.cfg");
  PutText(b, 22, 14, "ZNIKConfigFile");
  PutText(b, 62, 10, "12/12/2026");
  PutText(b, 72, 8, "13:49:11");
  PutText(b, 80, 10, "v1.5.1");
  b[90] = 5;
  b[91] = 2;
  Put16(b, 96, 1);
  const Bytes frame = {0x01, 0x07, 0x00, 0x3A, 0x9C, 0x00, 0x02, 0x00, 0x00, 0x04, 10, 0, 0, 1};
  b.insert(b.end(), frame.begin(), frame.end());
  b.push_back(0xFF);
  return b;
}

class FirmwareFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs and separate tests out of each other's
    // folders; remove_all first clears leftovers.
    dir_ = fs::temp_directory_path() / ("tessary-firmware-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / name;
    // The temporary stream closes at the end of the full expression, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  fs::path dir_;
};

// `change` edits or replaces a valid default image; `result` is the code both checking functions
// must return.
struct Case {
  const char* what;
  std::function<void(Bytes&)> change;
  int result;
};

// An extra trailing byte counts as a CRC failure while a missing one is a read failure; a stated
// length of 0xFFFFFFFF must also end as a read failure.
const Case kCases[] = {
    {"valid platform image", [](Bytes&) {}, kFirmwarePlatform},
    {"valid application image", [](Bytes& b) { b = MakeImage({.kind = 2}); }, kFirmwareApplication},
    {"empty payload", [](Bytes& b) { b = MakeImage({.payload = 0}); }, kFirmwarePlatform},
    {"bad magic", [](Bytes& b) { b[3] = 'X'; }, kFirmwareUnknownHeader},
    {"empty file", [](Bytes& b) { b.clear(); }, kFirmwareUnknownHeader},
    {"text file", [](Bytes& b) { b.assign({'h', 'e', 'l', 'l', 'o', '\n'}); }, kFirmwareUnknownHeader},
    {"unknown format version", [](Bytes& b) { Put16(b, 4, 2); }, kFirmwareUnknownHeader},
    {"unknown header size", [](Bytes& b) { Put16(b, 6, 64); }, kFirmwareUnknownHeader},
    {"name without terminator", [](Bytes& b) { PutText(b, 16, 12, "ABCDEFGHIJKL"); },
     kFirmwareUnknownHeader},
    {"version without terminator", [](Bytes& b) { PutText(b, 68, 10, "1234567890"); },
     kFirmwareUnknownHeader},
    {"bad cookie", [](Bytes& b) { Put32(b, 8, 0x5A3C0218); }, kFirmwareBadCookie},
    {"bad module type", [](Bytes& b) { Put16(b, 12, 0x0303); }, kFirmwareBadModuleType},
    {"unknown image kind", [](Bytes& b) { b[14] = 3; }, kFirmwareBadModuleType},
    {"configuration file", [](Bytes& b) { b = MakeConfigFile(); }, kFirmwareConfigFile},
    {"configuration file of an empty memory",
     [](Bytes& b) {
       b = MakeConfigFile();
       // Keeps only the header and adds the end marker, with no data frame.
       b.resize(128);
       b.push_back(0xFF);
     },
     kFirmwareConfigFile},
    {"flipped first payload byte", [](Bytes& b) { b[128] ^= 0x01; }, kFirmwareBadCrc},
    {"flipped last payload byte", [](Bytes& b) { b.back() ^= 0x80; }, kFirmwareBadCrc},
    {"wrong stored CRC", [](Bytes& b) { b[84] ^= 0x01; }, kFirmwareBadCrc},
    {"byte after the payload", [](Bytes& b) { b.push_back(0); }, kFirmwareBadCrc},
    {"truncated payload", [](Bytes& b) { b.pop_back(); }, kFirmwareReadFailed},
    {"truncated header", [](Bytes& b) { b.resize(100); }, kFirmwareReadFailed},
    {"stated length far beyond the file", [](Bytes& b) { Put32(b, 80, 0xFFFFFFFF); },
     kFirmwareReadFailed},
};

// Each case starts from a fresh image so edits never accumulate, and it overwrites the same file
// name. SCOPED_TRACE names the failing case.
TEST_F(FirmwareFile, EachFileGivesItsResultFromFileAndFromMemory) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = MakeImage({});
    c.change(bytes);
    const std::string path = Write("image.bin", bytes);
    // Buffer sizes 12, 40 and 10 match the header's text field widths.
    char name[12] = {}, description[40] = {}, version[10] = {};
    EXPECT_EQ(CheckValidFile(path.c_str(), name, description, version), c.result);
    fw::ImageInfo info;
    EXPECT_EQ(fw::CheckImage(bytes.data(), bytes.size(), &info), c.result);
  }
}

TEST_F(FirmwareFile, ValidImagesHandBackTheirTexts) {
  const std::string plat = Write("plat.bin", MakeImage({}));
  // Designated initializers leave the payload at its default size.
  const std::string appl = Write("appl.bin", MakeImage({.kind = 2,
                                                        .name = "WebApp",
                                                        .description = "Application module",
                                                        .version = "v3.2.2"}));
  char name[12] = {}, description[40] = {}, version[10] = {};
  ASSERT_EQ(CheckValidFile(plat.c_str(), name, description, version), kFirmwarePlatform);
  EXPECT_STREQ(name, "QelOS");
  EXPECT_STREQ(description, "Platform module");
  EXPECT_STREQ(version, "v3.2.1");
  ASSERT_EQ(CheckValidFile(appl.c_str(), name, description, version), kFirmwareApplication);
  EXPECT_STREQ(name, "WebApp");
  EXPECT_STREQ(description, "Application module");
  EXPECT_STREQ(version, "v3.2.2");
}

// Buffers of exactly the caller's sizes on the heap, so that a write past one is caught by the
// sanitizer build; the texts of the longest allowed lengths fill them to the last byte.
TEST_F(FirmwareFile, LongestTextsFillTheBuffersExactly) {
  // 11, 39 and 9 characters plus a terminator fill 12, 40 and 10 bytes exactly.
  const Spec spec{.name = std::string(11, 'N'),
                  .description = std::string(39, 'D'),
                  .version = std::string(9, 'V')};
  const std::string path = Write("long.bin", MakeImage(spec));
  auto name = std::make_unique<char[]>(12);
  auto description = std::make_unique<char[]>(40);
  auto version = std::make_unique<char[]>(10);
  ASSERT_EQ(CheckValidFile(path.c_str(), name.get(), description.get(), version.get()),
            kFirmwarePlatform);
  // Compares the whole buffer, terminator included, so a missing or misplaced terminator fails.
  EXPECT_EQ(std::string(name.get(), 12), spec.name + '\0');
  EXPECT_EQ(std::string(description.get(), 40), spec.description + '\0');
  EXPECT_EQ(std::string(version.get(), 10), spec.version + '\0');

  auto only_version = std::make_unique<char[]>(10);
  // FileVersion fills only the version buffer and returns the same result as the full check.
  EXPECT_EQ(FileVersion(path.c_str(), only_version.get()), kFirmwarePlatform);
  EXPECT_EQ(std::string(only_version.get(), 10), spec.version + '\0');
}

TEST_F(FirmwareFile, RefusedFileLeavesTheBuffersAlone) {
  Bytes bytes = MakeImage({});
  // Only the payload is spoiled, so the header texts are readable, yet a refused file must still
  // leave every buffer as the '#' fill.
  bytes.back() ^= 1;
  const std::string path = Write("bad.bin", bytes);
  char name[12], description[40], version[10];
  std::memset(name, '#', sizeof name);
  std::memset(description, '#', sizeof description);
  std::memset(version, '#', sizeof version);
  EXPECT_EQ(CheckValidFile(path.c_str(), name, description, version), kFirmwareBadCrc);
  EXPECT_EQ(std::string(name, 12), std::string(12, '#'));
  EXPECT_EQ(std::string(description, 40), std::string(40, '#'));
  EXPECT_EQ(std::string(version, 10), std::string(10, '#'));
  EXPECT_EQ(FileVersion(path.c_str(), version), kFirmwareBadCrc);
  EXPECT_EQ(std::string(version, 10), std::string(10, '#'));
}

TEST_F(FirmwareFile, FilesThatCannotBeOpenedOrRead) {
  char name[12] = {}, description[40] = {}, version[10] = {};
  const std::string missing = (dir_ / "missing.bin").string();
  EXPECT_EQ(CheckValidFile(missing.c_str(), name, description, version), kFirmwareOpenFailed);
  // A null path is reported like a missing file.
  EXPECT_EQ(CheckValidFile(nullptr, name, description, version), kFirmwareOpenFailed);
  // A folder opens but cannot be read as a file.
  EXPECT_EQ(CheckValidFile(dir_.c_str(), name, description, version), kFirmwareReadFailed);
  // A named pipe with no writer must not hold the caller.
  const std::string fifo = (dir_ / "pipe.bin").string();
  // The pipe has no writer, so a plain blocking open or read would hang; the check must return a
  // read failure instead.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(CheckValidFile(fifo.c_str(), name, description, version), kFirmwareReadFailed);
}

TEST_F(FirmwareFile, NullTextBuffersAreSkipped) {
  const std::string path = Write("plat.bin", MakeImage({}));
  // Null text buffers are skipped without changing the result.
  EXPECT_EQ(CheckValidFile(path.c_str(), nullptr, nullptr, nullptr), kFirmwarePlatform);
}

TEST(FirmwareCrc, MatchesTheStandardCheckValue) {
  const char text[] = "123456789";
  // 0x31C3 is the standard CRC-16/XMODEM check value for "123456789".
  EXPECT_EQ(fw::Crc16Xmodem(0, reinterpret_cast<const uint8_t*>(text), 9), 0x31C3);
  // Continuing over two pieces gives the same as one run.
  uint16_t crc = fw::Crc16Xmodem(0, reinterpret_cast<const uint8_t*>(text), 4);
  // Seeding with the CRC of the first 4 bytes and feeding the remaining 5 must give the single-run
  // value, which is what chunked reading depends on.
  EXPECT_EQ(fw::Crc16Xmodem(crc, reinterpret_cast<const uint8_t*>(text) + 4, 5), 0x31C3);
}

}  // namespace
