// Parse time of Quillet's ParseIniFile (records handed to Merrion included) for a generated file of every key, and for generated valid files of
// growing size up to about 1 MB, beside the time the inih library takes to read the same large file.
// The time per megabyte should stay flat as the file grows.
#include <ini.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "keywords.hpp"
#include "quillet.h"

namespace {

const char* sampleValue(int kind, int fieldId) {
  switch (kind) {
    case quillet::kIpKey: return "192.168.10.1";
    case quillet::kEnableKey: return "enable";
    case quillet::kStringKey: return "Server room on the second floor";
    case quillet::kAccessKey: return "read";
    case quillet::kDateKey: return "12/31/2020";
    case quillet::kTimeKey: return "23:59:59";
    case quillet::kPortKey: return fieldId == 9 ? "23" : fieldId == 10 ? "80" : "21";
    case quillet::kTemperatureKey: return "45";
    case quillet::kHumidityKey: return "60";
    case quillet::kAutoLogoutKey: return "3";
    case quillet::kAuthKey: return "MD5";
    default: return "";
  }
}

// Every section with every key once, as a configuration file of the card's defaults would hold.
std::string everyKey() {
  std::string text = "; generated settings\n";
  for (const quillet::KeywordRow* row = quillet::keywordTable(); row->name != nullptr; ++row) {
    if (row->kind == quillet::kSection) {
      text += std::string("\n[") + row->name + "]\n";
    } else {
      text += std::string(row->name) + "=" + sampleValue(row->kind, row->fieldId) + "\n";
    }
  }
  return text;
}

std::string repeatTo(const std::string& block, std::size_t size) {
  std::string text;
  text.reserve(size + block.size());
  while (text.size() < size) text += block;
  return text;
}

std::string writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// Best of `rounds` wall-clock runs, in milliseconds.
double bestMs(int rounds, const std::function<int()>& run) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    int result = run();
    auto stop = std::chrono::steady_clock::now();
    if (result != 0) {
      std::fprintf(stderr, "parse failed with %d\n", result);
      std::exit(1);
    }
    best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
  }
  return best;
}

int inihHandler(void* user, const char*, const char*, const char*) {
  ++*static_cast<long*>(user);
  return 1;
}

}  // namespace

int main() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quillet-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string log = (dir / "err.txt").string();
  InitZNIKStructures();
  auto quilletParse = [&](const std::string& path) {
    return [&, path] {
      InitialStructures();
      return ParseIniFile(path.c_str(), log.c_str());
    };
  };

  std::string block = everyKey();
  std::string defaults = writeFile(dir / "defaults.ini", block);
  std::printf("defaults-style file, every key once (%zu bytes): %.3f ms\n", block.size(), bestMs(50, quilletParse(defaults)));

  std::printf("%10s %12s %12s\n", "bytes", "ms", "ms per MB");
  std::string large;
  for (std::size_t size : {128u << 10, 256u << 10, 512u << 10, 1u << 20}) {
    std::string path = writeFile(dir / ("large-" + std::to_string(size) + ".ini"), repeatTo(block, size));
    double ms = bestMs(5, quilletParse(path));
    double bytes = static_cast<double>(std::filesystem::file_size(path));
    std::printf("%10.0f %12.3f %12.3f\n", bytes, ms, ms / (bytes / (1 << 20)));
    large = path;
  }

  double quilletMs = bestMs(5, quilletParse(large));
  long pairs = 0;
  double inihMs = bestMs(5, [&] { return ini_parse(large.c_str(), inihHandler, &pairs); });
  std::printf("1 MB file: quillet %.3f ms, inih %.3f ms, ratio %.2f\n", quilletMs, inihMs, quilletMs / inihMs);

  std::filesystem::remove_all(dir);
  return 0;
}
