// Uploads a 2 MB file to the loopback FTP server with our client and with curl, alternately, and
// prints the median time of each and their ratio. Each run is a whole session: connect, log in,
// store, quit.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "peers.h"
#include "tessary/ftp.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 15;
constexpr size_t kFileSize = 2 * 1024 * 1024;

bool OurUpload(int port, const std::string& file) {
  const int handle = ftp_openportA("127.0.0.1", port);
  bool ok = handle > 0 && ftp_reloginA(handle, "rvt", "rvt", "") == 0 &&
            ftp_putA(handle, file.c_str(), "ours.bin") == 0;
  ftp_closewriteA(handle);
  ftp_quitA(handle);
  return ok;
}

bool CurlUpload(int port, const std::string& file) {
  const std::string url = "ftp://rvt:rvt@127.0.0.1:" + std::to_string(port) + "/curl.bin";
  const char* argv[] = {"curl", "-s", "-S", "--ftp-pasv", "-T", file.c_str(), url.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "curl", &actions, nullptr, const_cast<char* const*>(argv),
                                   environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("tessary-ftp-bench-" + std::to_string(getpid()));
  fs::create_directories(dir / "server");
  const std::string file = (dir / "upload.bin").string();
  {
    std::string bytes(kFileSize, '\0');
    std::mt19937 random(7);
    for (char& c : bytes) c = static_cast<char>(random());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  int status = 0;
  {
    ftp_test::ServerProcess server((dir / "server").string());
    if (server.port() <= 0) {
      std::fprintf(stderr, "the FTP server on loopback did not start\n");
      status = 1;
    } else {
      std::vector<double> ours, curl;
      for (int round = 0; round < kRounds && status == 0; ++round) {
        auto start = Clock::now();
        if (!OurUpload(server.port(), file)) status = 1;
        ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        start = Clock::now();
        if (!CurlUpload(server.port(), file)) status = 1;
        curl.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
      if (status != 0) {
        std::fprintf(stderr, "an upload failed\n");
      } else {
        const double a = Median(ours), b = Median(curl);
        std::printf("2 MB upload, median of %d: ours %.2f ms, curl %.2f ms, ratio %.3f (goal: 1.10 "
                    "or less)\n", kRounds, a, b, a / b);
      }
    }
  }
  fs::remove_all(dir);
  return status;
}
