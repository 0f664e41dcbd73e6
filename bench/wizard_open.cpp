// Time of opening a configuration file of about 1 MB through the wizard (OpenConfigFile: the
// defaults file, then the chosen file, then the pages filled from Merrion) beside Quillet's own
// parse of the same two files. The wizard should add no more than a fifth to the parse.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "forms/login_form.h"
#include "forms/procedures.h"
#include "tessary/forms_headless.h"

namespace {

namespace fs = std::filesystem;
using namespace tessary;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Best of `rounds` wall-clock runs, in milliseconds.
double BestMs(int rounds, const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    run();
    auto stop = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
  }
  return best;
}

void Fail(const std::string& message) {
  std::fprintf(stderr, "wizard_open_bench: %s\n", message.c_str());
  std::exit(1);
}

}  // namespace

int main() {
  const fs::path bin = wizard::ProgramFolder();
  const fs::path dir = fs::temp_directory_path() / ("wizard-open-bench-" + std::to_string(getpid()));
  fs::create_directories(dir / "Support");
  const std::string defaults_text = ReadFile(bin / "Support" / "defaults.ini");
  if (defaults_text.empty()) Fail("no Support/defaults.ini beside the program");
  std::ofstream(dir / "Support" / "defaults.ini", std::ios::binary) << defaults_text;
  // A valid file of about 1 MB: the defaults' sections over and over.
  std::string large;
  while (large.size() < (1u << 20)) large += defaults_text;
  const std::string large_path = (dir / "large.ini").string();
  std::ofstream(large_path, std::ios::binary) << large;
  const std::string defaults_path = (dir / "Support" / "defaults.ini").string();
  const std::string log = (dir / "quillet.log").string();

  forms::App app("Tessary");
  forms::Headless ui(app, [](const std::string& message) { Fail(message); });
  wizard::Gorlan gorlan(app);
  if (!gorlan.Start()) Fail("the wizard did not start");
  forms::person::Click(gorlan.login().Get<forms::CommandButton>("cmdCancel"));
  wizard::ConfigForm& f = gorlan.config();
  f.state.StartDirectory = dir.string();

  const int rounds = 5;
  double wizard_ms = BestMs(rounds, [&] {
    ui.ExpectFile(forms::DialogKind::kOpen, large_path);
    wizard::OpenConfigFile(f);
    if (f.state.LoadResult != 1) Fail("the wizard did not load the file: " + f.Get<forms::TextBox>("txtError").text());
  });
  double quillet_ms = BestMs(rounds, [&] {
    QUILLET(InitialStructures)();
    if (QUILLET(ParseIniFile)(defaults_path.c_str(), log.c_str()) != 0) Fail("the defaults file did not parse");
    QUILLET(InitialStructures)();
    if (QUILLET(ParseIniFile)(large_path.c_str(), log.c_str()) != 0) Fail("the large file did not parse");
  });
  std::printf("defaults file plus %zu bytes: wizard %.3f ms, quillet alone %.3f ms, ratio %.2f\n", large.size(),
              wizard_ms, quillet_ms, wizard_ms / quillet_ms);

  for (forms::Form* form : app.LoadedForms()) form->Unload();
  fs::remove_all(dir);
  return 0;
}
