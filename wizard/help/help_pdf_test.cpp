// The help document that the Help button opens: built beside the program, a whole PDF of several
// pages, carrying the document's own words.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#ifndef TESSARY_HELP_PDF_BUILT
#define TESSARY_HELP_PDF_BUILT 0
#endif

const fs::path kPdf = fs::path(TESSARY_BIN_DIR) / "help" / "help.pdf";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program found on PATH without a shell; returns its exit status, or -1 when it cannot run.
int RunProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
    }
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool HavePoppler() { return RunProgram({"pdftotext", "-v"}) == 0; }

// Page objects of the file, "/Type /Page" without the "/Type /Pages" of the page tree.
int CountPageObjects(const std::string& pdf) {
  int pages = 0;
  for (const std::string& key : {std::string("/Type /Page"), std::string("/Type/Page")}) {
    for (size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1)) {
      if (at + key.size() < pdf.size() && pdf[at + key.size()] == 's') continue;
      ++pages;
    }
  }
  return pages;
}

class HelpPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TESSARY_HELP_PDF_BUILT) GTEST_SKIP() << "Qt 6 is missing: the help document is not built";
    ASSERT_TRUE(fs::is_regular_file(kPdf)) << kPdf;
    bytes_ = ReadAll(kPdf);
  }
  std::string bytes_;
};

TEST_F(HelpPdf, IsAWholePdfOfSeveralPages) {
  ASSERT_GT(bytes_.size(), 1000u);
  EXPECT_EQ(bytes_.rfind("%PDF-", 0), 0u) << "header";
  // The trailer mark ends the file, at most followed by a line end.
  size_t eof = bytes_.rfind("%%EOF");
  ASSERT_NE(eof, std::string::npos);
  EXPECT_LE(bytes_.size() - (eof + 5), 2u);
  EXPECT_GT(CountPageObjects(bytes_), 1);
}

// The words a person looks for: the paths by their captions, the privileges of the network path, the
// serial port mapping and the files. Read through poppler's text extraction when it is installed.
TEST_F(HelpPdf, CarriesTheDocumentsWords) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const fs::path text = fs::path(::testing::TempDir()) / "tessary-help.txt";
  ASSERT_EQ(RunProgram({"pdftotext", "-layout", "-enc", "UTF-8", kPdf.string(), text.string()}), 0);
  std::string words = ReadAll(text);
  fs::remove(text);
  // Line breaks and layout blanks between words do not matter.
  std::string flat;
  for (char c : words) {
    bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
    if (blank) {
      if (!flat.empty() && flat.back() != ' ') flat.push_back(' ');
    } else {
      flat.push_back(c);
    }
  }
  const std::array<const char*, 16> expected = {
      "Tessary Help",
      "Management Card",
      "Locally (through the serial port)",
      "Remotely (over the network)",
      "Define a New Configuration File (Typical)",
      "Load a Configuration File",
      "Load the Local Management Card Configuration",
      "Upgrade Firmware",
      "CAP_NET_BIND_SERVICE",
      "CAP_NET_ADMIN",
      "TESSARY_COM1=/dev/ttyUSB0",
      "/dev/ttyS3",
      "Support/defaults.ini",
      "Error Report",
      "Troubleshooting",
      "Page 2 of",
  };
  for (const char* phrase : expected) {
    EXPECT_NE(flat.find(phrase), std::string::npos) << "missing: " << phrase;
  }
}

}  // namespace
