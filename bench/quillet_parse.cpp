// Parse time of Quillet's ParseIniFile (records handed to Merrion included) for a generated file of
// every key, and for generated valid files from 128 KB to 8 MB, beside the inih library reading the
// same files twice over: with a handler that copies each section, key and value into fixed buffers
// (a reader that keeps what it reads, as Quillet does: the fair comparison) and with a handler that
// only counts (a tokenizer: the floor). The three take turns in every round; each figure is the
// median of the rounds, each ratio the median of the per-round ratios. The time per megabyte should
// stay flat as the file grows.
#include <ini.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "keywords.hpp"
#include "quillet.h"

namespace {

constexpr int kRounds = 7;
constexpr double kGoalRatio = 1.0;      // at most inih copying its values
constexpr double kGoalLinearity = 1.2;  // slowest time per MB over the fastest, 128 KB to 8 MB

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

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Wall-clock milliseconds of one run; a failed parse ends the benchmark.
double timeMs(const std::function<int()>& run) {
  const auto start = std::chrono::steady_clock::now();
  const int result = run();
  const auto stop = std::chrono::steady_clock::now();
  if (result != 0) {
    std::fprintf(stderr, "parse failed with %d\n", result);
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(stop - start).count();
}

// What a reader that keeps its input does with each pair: bounded copies into fixed buffers.
struct Copied {
  char section[64], name[64], value[256];
  long pairs = 0;
};

void copyBounded(char* to, std::size_t size, const char* from) {
  const std::size_t length = strnlen(from, size - 1);
  std::memcpy(to, from, length);
  to[length] = '\0';
}

int inihCopying(void* user, const char* section, const char* name, const char* value) {
  auto* copied = static_cast<Copied*>(user);
  copyBounded(copied->section, sizeof copied->section, section);
  copyBounded(copied->name, sizeof copied->name, name);
  copyBounded(copied->value, sizeof copied->value, value);
  ++copied->pairs;
  return 1;
}

int inihCounting(void* user, const char*, const char*, const char*) {
  ++*static_cast<long*>(user);
  return 1;
}

// The readers' medians for one file, and the medians of quillet's per-round ratios to the others.
struct Figures {
  double quillet = 0, copying = 0, tokenizer = 0;
  double toCopying = 0, toTokenizer = 0;
};

}  // namespace

int main() {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quillet-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string log = (dir / "err.txt").string();
  InitZNIKStructures();
  Copied copied;
  long counted = 0;

  // Every round runs the three readers, each round starting with the next one.
  auto measure = [&](const std::string& path) {
    const std::array<std::function<int()>, 3> readers = {
        [&] {
          InitialStructures();
          return ParseIniFile(path.c_str(), log.c_str());
        },
        [&] { return ini_parse(path.c_str(), inihCopying, &copied); },
        [&] { return ini_parse(path.c_str(), inihCounting, &counted); },
    };
    std::array<std::vector<double>, 3> times;
    std::vector<double> toCopying, toTokenizer;
    for (int round = 0; round < kRounds; ++round) {
      std::array<double, 3> ms{};
      for (int turn = 0; turn < 3; ++turn) {
        const int reader = (round + turn) % 3;
        ms[reader] = timeMs(readers[reader]);
      }
      for (int reader = 0; reader < 3; ++reader) times[reader].push_back(ms[reader]);
      toCopying.push_back(ms[0] / ms[1]);
      toTokenizer.push_back(ms[0] / ms[2]);
    }
    return Figures{median(times[0]), median(times[1]), median(times[2]), median(toCopying),
                   median(toTokenizer)};
  };

  std::string block = everyKey();
  std::string defaults = writeFile(dir / "defaults.ini", block);
  const Figures small = measure(defaults);
  std::printf(".ini: defaults-style file, every key once (%zu bytes): quillet %.3f ms\n", block.size(),
              small.quillet);
  std::printf("%9s %10s %10s %12s %12s %10s %11s\n", "bytes", "quillet ms", "ms per MB", "inih copy ms",
              "inih tok ms", "/ copying", "/ tokenizer");
  double fastestPerMb = 1e300, slowestPerMb = 0, worstRatio = 0;
  for (std::size_t size = 128u << 10; size <= 8u << 20; size *= 2) {
    const std::string path = writeFile(dir / ("large-" + std::to_string(size) + ".ini"), repeatTo(block, size));
    const Figures f = measure(path);
    const double megabytes = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    const double perMb = f.quillet / megabytes;
    fastestPerMb = std::min(fastestPerMb, perMb);
    slowestPerMb = std::max(slowestPerMb, perMb);
    worstRatio = std::max(worstRatio, f.toCopying);
    std::printf("%9.0f %10.3f %10.3f %12.3f %12.3f %10.2f %11.2f\n", megabytes * (1 << 20), f.quillet, perMb,
                f.copying, f.tokenizer, f.toCopying, f.toTokenizer);
    std::filesystem::remove(path);
  }
  std::printf("  quillet / inih copying its values, largest at any size: %.2f  (goal: at most %.1f: %s)\n",
              worstRatio, kGoalRatio, worstRatio <= kGoalRatio ? "met" : "MISSED");
  std::printf("  time per MB, slowest / fastest size: %.2f  (goal: linear, taken as at most %.2f: %s)\n",
              slowestPerMb / fastestPerMb, kGoalLinearity,
              slowestPerMb / fastestPerMb <= kGoalLinearity ? "met" : "MISSED");
  std::printf("  (inih tokenizer: the floor of splitting lines alone, not a reader; shown for scale)\n");

  std::filesystem::remove_all(dir);
  return 0;
}
