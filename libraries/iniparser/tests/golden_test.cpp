// Whole files of many entries, good, bad and damaged, against their recorded outcome: the result,
// the exact error log and every field of the records. The files were written by a generator of
// entries (every key, under its own and other sections, with good, bad and cut values, and
// random bytes changed on half the lines of the damaged one); the outcomes were recorded once from
// the parser as it stood, so any change of behaviour, however small, shows here.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "parse_file.hpp"
#include "records.hpp"
#include "support.hpp"

namespace {

using quillet_test::readFile;
using quillet_test::TempDir;

const std::string kGolden = QUILLET_GOLDEN_DIR;

void appendEscaped(std::string& out, const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
}

// Every part's enable string, every text field that holds something and every byte that is not 0.
std::string dumpRecords(const quillet::Records& records) {
  std::string out;
  for (std::size_t p = 0; p < quillet::kPartCount; ++p) {
    const quillet::PartRecord& part = records.part(static_cast<quillet::Part>(p));
    out += "part " + std::to_string(p) + " " + std::string(part.enable, strnlen(part.enable, quillet::kEnableSize)) + "\n";
    for (std::size_t i = 0; i < quillet::kMaxMarks; ++i) {
      std::size_t length = strnlen(part.text[i], quillet::kTextSize);
      if (length > 0) {
        out += "  text " + std::to_string(i) + " ";
        appendEscaped(out, part.text[i], length);
        out += "\n";
      }
      if (part.byte[i] != 0) out += "  byte " + std::to_string(i) + " " + std::to_string(part.byte[i]) + "\n";
    }
  }
  return out;
}

// The outcome of one parse in the form the recorded files hold.
std::string outcome(const std::string& iniPath, const TempDir& dir) {
  std::string log = dir.file("err.txt");
  quillet::Records records;
  int result = quillet::parseIniFile(iniPath.c_str(), log.c_str(), records, nullptr);
  return "result " + std::to_string(result) + "\n--- log\n" + readFile(log) + "--- records\n" + dumpRecords(records);
}

class Golden : public ::testing::TestWithParam<const char*> {};

TEST_P(Golden, ParsesToTheRecordedOutcome) {
  TempDir dir;
  std::string stem = kGolden + "/" + GetParam();
  std::string expected = readFile(stem + ".expected");
  ASSERT_FALSE(expected.empty()) << stem;
  EXPECT_EQ(outcome(stem + ".ini", dir), expected);
}

// A file that tells no length (a pipe) and is longer than the first read is read whole all the same.
TEST_P(Golden, APipeOfTheSameTextParsesToTheSameOutcome) {
  TempDir dir;
  std::string stem = kGolden + "/" + GetParam();
  std::string text = readFile(stem + ".ini");
  std::string big;
  while (big.size() < 100000) big += text;
  std::string file = dir.write("big.ini", big);
  std::string fifo = dir.file("pipe.ini");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << big; });
  std::string throughPipe = outcome(fifo, dir);
  writer.join();
  EXPECT_EQ(throughPipe, outcome(file, dir));
}

INSTANTIATE_TEST_SUITE_P(Files, Golden, ::testing::Values("entries", "damaged"));

}  // namespace
