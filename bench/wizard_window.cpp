// Gorlan in its real window, offscreen: the time from starting the program to its welcome page
// being shown, and the program's resident memory once it has rested for a second. Each round
// starts a fresh process (this program again, in its child role) from the program's folder, as
// scripts/run does, so the loading of the libraries and of Qt counts too. Goals: under 300 ms and
// under 80 MB resident.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/binding.h"
#include "app/gorlan.h"
#include "forms/config_form.h"
#include "tessary/forms_qt.h"

namespace {

constexpr double kGoalMs = 300, kGoalMb = 80;
constexpr int kRounds = 7;

// The child: the program's start as its main does it; one byte on `report` once the welcome page
// is on the screen, then the idle loop until the parent ends it.
int Child(int report) {
  static int argc = 1;
  static char name[] = "gorlan";
  static char* argv[] = {name, nullptr};
  QApplication qt(argc, argv);
  tessary::forms::App app("Tessary");
  tessary::forms::QtView view(app);
  tessary::wizard::Gorlan gorlan(app);
  if (!gorlan.Start()) return 1;
  auto& config = gorlan.config();
  for (;;) {
    QWidget* window = view.WindowOf(config);
    if (config.visible() && config.state.CurrentPage == 0 && window && window->windowHandle() &&
        window->windowHandle()->isExposed())
      break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  char shown = 1;
  if (write(report, &shown, 1) != 1) return 1;
  close(report);
  app.Run();
  return 0;
}

double ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

struct Round {
  double start_ms = -1, resident_mb = -1;
};

Round RunOnce(const char* self, const std::string& log) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's and the media back end's chatter, kept for when the welcome page is never shown.
    if (freopen(log.c_str(), "w", stderr) == nullptr) freopen("/dev/null", "w", stderr);
    std::string fd = std::to_string(pipe_fds[1]);
    execl(self, self, "--child", fd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  Round round;
  char shown = 0;
  if (child > 0 && read(pipe_fds[0], &shown, 1) == 1) {
    round.start_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sleep(1);  // at rest: the welcome page shown, the animation playing
    round.resident_mb = ResidentMb(child);
  }
  close(pipe_fds[0]);
  if (child > 0) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
  return round;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(std::atoi(argv[2]));
  // The program's folder is its start directory: Support/defaults.ini, searchcard.avi, tovrel.dll.
  std::string folder = tessary::wizard::ProgramFolder();
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "wizard_window_bench: cannot enter %s\n", folder.c_str());
    return 1;
  }
  std::string self = folder + "/wizard_window_bench";
  const std::string log =
      (std::filesystem::temp_directory_path() / ("wizard-window-bench-" + std::to_string(getpid()) + ".log")).string();
  std::vector<double> times, memory;
  for (int i = 0; i < kRounds; ++i) {
    Round r = RunOnce(self.c_str(), log);
    if (r.start_ms < 0 || r.resident_mb < 0) {
      std::fprintf(stderr, "wizard_window_bench: the welcome page was never shown; the program said:\n");
      std::ifstream said(log);
      std::string line;
      while (std::getline(said, line)) std::fprintf(stderr, "  %s\n", line.c_str());
      std::remove(log.c_str());
      return 1;
    }
    times.push_back(r.start_ms);
    memory.push_back(r.resident_mb);
  }
  std::remove(log.c_str());
  std::sort(times.begin(), times.end());
  std::sort(memory.begin(), memory.end());
  double median_ms = times[times.size() / 2], median_mb = memory[memory.size() / 2];
  std::printf("gorlan start to welcome page (offscreen): median %.0f ms, best %.0f ms over %d starts "
              "(goal: under %.0f ms) %s\n",
              median_ms, times.front(), kRounds, kGoalMs, median_ms < kGoalMs ? "met" : "MISSED");
  std::printf("gorlan resident memory at rest: median %.1f MB (goal: under %.0f MB) %s\n", median_mb, kGoalMb,
              median_mb < kGoalMb ? "met" : "MISSED");
  return 0;
}
