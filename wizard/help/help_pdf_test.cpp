// The help document that the Help button opens: built beside the program, a whole PDF of several
// pages, carrying every word of its source whatever fonts the machine has. The generator is also
// run here under font setups of its own: the build's minimum, one without the first choice for code
// (a fallback serves), and one without any font (it must fail rather than write a document).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

#ifndef TESSARY_HELP_PDF_BUILT
#define TESSARY_HELP_PDF_BUILT 0
#endif

const fs::path kPdf = fs::path(TESSARY_BIN_DIR) / "help" / "help.pdf";
const fs::path kSource = fs::path(TESSARY_SOURCE_DIR) / "wizard" / "help" / "help.md";
const fs::path kFontSetups = fs::path(TESSARY_SOURCE_DIR) / "wizard" / "help" / "fonts";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a program found on PATH without a shell, with `env` ("NAME=value") added to its environment
// and its output in `output`; returns its exit status, or -1 when it cannot run.
int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
               const fs::path& output = "/dev/null") {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A file of this test process's own: ctest runs the tests of this program side by side.
fs::path TempFile(const std::string& name) {
  return fs::path(::testing::TempDir()) / (std::to_string(getpid()) + "-" + name);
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
  const fs::path text = TempFile("tessary-help.txt");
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

// The PDF's text in drawing order; empty when poppler cannot read it.
std::string PdfText(const fs::path& pdf) {
  const fs::path text = TempFile("tessary-help-raw.txt");
  if (RunProgram({"pdftotext", "-raw", "-enc", "UTF-8", pdf.string(), text.string()}) != 0) return {};
  std::string words = ReadAll(text);
  fs::remove(text);
  return words;
}

// Words: runs of letters, digits, "_" and non-ASCII characters ("°C"); markup and punctuation
// between them do not count.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '_' || u >= 0x80) {
      word.push_back(c);
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string Trimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return std::string(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
}

// The words of the Markdown source as a reader sees them: the rule rows under table headers
// ("|---|---|") are markup only.
std::vector<std::string> SourceWords() {
  std::istringstream in(ReadAll(kSource));
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) {
    const std::string t = Trimmed(line);
    if (!t.empty() && t.front() == '|' && t.find_first_not_of("|-: ") == std::string::npos) continue;
    for (std::string& w : Words(t)) words.push_back(std::move(w));
  }
  return words;
}

// The words on the pages of `text` (pages end with a form feed) without the running footer that
// ends each page: the title and "Page i of n". Adds a failure for a page without its footer.
std::vector<std::string> BodyWords(const std::string& text, const std::string& title) {
  std::vector<std::string> pages;
  for (size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
    pages.push_back(text.substr(start, end - start));
  }
  EXPECT_GT(pages.size(), 1u);
  std::vector<std::string> words;
  for (size_t i = 0; i < pages.size(); ++i) {
    std::vector<std::string> lines;
    std::istringstream in(pages[i]);
    for (std::string line; std::getline(in, line);) {
      if (std::string t = Trimmed(line); !t.empty()) lines.push_back(t);
    }
    // Title and page number share the footer's baseline: one line of text.
    const std::string footer_line =
        title + " Page " + std::to_string(i + 1) + " of " + std::to_string(pages.size());
    const bool footer = !lines.empty() && Words(lines.back()) == Words(footer_line);
    EXPECT_TRUE(footer) << "page " << i + 1 << " does not end with \"" << footer_line << "\"";
    if (footer) lines.pop_back();
    for (const std::string& line : lines) {
      for (std::string& w : Words(line)) words.push_back(std::move(w));
    }
  }
  return words;
}

// Every word of the source is on the pages, each as often as the source has it.
void ExpectEveryWordOfTheSource(const fs::path& pdf) {
  const std::string text = PdfText(pdf);
  ASSERT_FALSE(text.empty()) << "pdftotext cannot read " << pdf;
  const std::vector<std::string> source = SourceWords();
  ASSERT_GT(source.size(), 1000u);
  std::map<std::string, int> missing;
  for (const std::string& w : source) ++missing[w];
  for (const std::string& w : BodyWords(text, "Tessary Help")) {
    if (auto it = missing.find(w); it != missing.end()) --it->second;
  }
  std::string report;
  int lost = 0;
  for (const auto& [word, count] : missing) {
    if (count <= 0) continue;
    lost += count;
    if (report.size() < 400) report += " " + word + (count > 1 ? " (x" + std::to_string(count) + ")" : "");
  }
  EXPECT_EQ(lost, 0) << pdf << " lacks " << lost << " of the source's " << source.size() << " words:" << report;
}

TEST_F(HelpPdf, KeepsEveryWordOfItsSource) {
  if (!HavePoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  ExpectEveryWordOfTheSource(kPdf);
}

// The generator run here under one of the font setups in wizard/help/fonts.
class HelpPdfFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TESSARY_HELP_PDF_BUILT) GTEST_SKIP() << "Qt 6 is missing: the help document is not built";
    if (!HavePoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    dir_ = fs::path(::testing::TempDir()) / ("tessary-help-fonts-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  std::string Setup(const char* name) const {
    return "FONTCONFIG_FILE=" + (kFontSetups / (std::string(name) + ".conf")).string();
  }
  // Runs the generator under the setup `name` into `pdf`; returns its exit status.
  int Generate(const char* name, const fs::path& pdf) const {
    return RunProgram({TESSARY_HELP_TOOL, kSource.string(), pdf.string()},
                      {Setup(name), "QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"}, dir_ / "tool.log");
  }
  // The embedded fonts of `pdf` as pdffonts lists them.
  std::string Fonts(const fs::path& pdf) const {
    const fs::path list = dir_ / "fonts.txt";
    EXPECT_EQ(RunProgram({"pdffonts", pdf.string()}, {}, list), 0);
    return ReadAll(list);
  }
  fs::path dir_;
};

// The build's minimum fonts make the same document as the machine's own, word for word: the
// fonts are chosen by name, not left to what the machine offers.
TEST_F(HelpPdfFonts, TheMinimumFontsMakeTheSameDocument) {
  const fs::path pdf = dir_ / "minimal.pdf";
  ASSERT_EQ(Generate("minimal", pdf), 0) << ReadAll(dir_ / "tool.log");
  ExpectEveryWordOfTheSource(pdf);
  EXPECT_EQ(PdfText(pdf), PdfText(kPdf)) << "the machine's extra fonts changed the document";
  const std::string fonts = Fonts(pdf);
  EXPECT_NE(fonts.find("DejaVuSans "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
}

// Without the first choice for code a fallback family serves, embedded, and no word is lost.
TEST_F(HelpPdfFonts, AFallbackFontKeepsEveryWord) {
  const fs::path list = dir_ / "families.txt";
  ASSERT_EQ(RunProgram({"fc-list", ":", "family"}, {Setup("no-dejavu-mono")}, list), 0);
  const std::string families = ReadAll(list);
  if (families.find("Liberation Mono") == std::string::npos && families.find("Noto Sans Mono") == std::string::npos) {
    GTEST_SKIP() << "no fallback code font installed (fonts-noto-mono)";
  }
  const fs::path pdf = dir_ / "fallback.pdf";
  ASSERT_EQ(Generate("no-dejavu-mono", pdf), 0) << ReadAll(dir_ / "tool.log");
  ExpectEveryWordOfTheSource(pdf);
  const std::string fonts = Fonts(pdf);
  EXPECT_EQ(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
  EXPECT_TRUE(fonts.find("LiberationMono") != std::string::npos || fonts.find("NotoSansMono") != std::string::npos)
      << fonts;
}

// With no usable font the generator fails and writes nothing, rather than a document of pictures
// or of missing glyphs.
TEST_F(HelpPdfFonts, NoUsableFontFailsWithoutADocument) {
  const fs::path pdf = dir_ / "none.pdf";
  EXPECT_NE(Generate("none", pdf), 0);
  EXPECT_FALSE(fs::exists(pdf));
  EXPECT_NE(ReadAll(dir_ / "tool.log").find("no usable font"), std::string::npos) << ReadAll(dir_ / "tool.log");
}

}  // namespace
