// Uploads a 2 MB file to the loopback FTP server with our client and with libcurl in this process,
// taking turns which goes first, and prints the median time of each and the median of the
// per-round ratios. Each upload is a whole session on a new connection: connect, log in, binary
// mode, passive data connection, store, quit (libcurl gets a new handle every round, so it reuses
// no connection and says QUIT when the handle is cleaned up).
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "peers.h"
#include "tessary/ftp.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 51;
constexpr size_t kFileSize = 2 * 1024 * 1024;
constexpr double kGoal = 1.0;  // ours at most as long as libcurl's

bool OurUpload(int port, const std::string& file) {
  const int handle = ftp_openportA("127.0.0.1", port);
  bool ok = handle > 0 && ftp_reloginA(handle, "rvt", "rvt", "") == 0 &&
            ftp_putA(handle, file.c_str(), "ours.bin") == 0;
  ftp_closewriteA(handle);
  ftp_quitA(handle);
  return ok;
}

bool CurlUpload(int port, const std::string& file) {
  FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return false;
  CURL* curl = curl_easy_init();
  bool ok = false;
  if (curl != nullptr) {
    const std::string url = "ftp://127.0.0.1:" + std::to_string(port) + "/curl.bin";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, "rvt");
    curl_easy_setopt(curl, CURLOPT_PASSWORD, "rvt");
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READDATA, in);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(kFileSize));
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);  // PASV, as our client asks
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);  // closes the connection: QUIT
  }
  std::fclose(in);
  return ok;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double TimeMs(bool (*upload)(int, const std::string&), int port, const std::string& file, bool* ok) {
  const auto start = Clock::now();
  if (!upload(port, file)) *ok = false;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    std::fprintf(stderr, "libcurl did not initialise\n");
    return 1;
  }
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
  // The server's own log lines stay in a file, shown when the benchmark fails.
  const fs::path server_log = dir / "server.log";
  {
    ftp_test::ServerProcess server((dir / "server").string(), server_log.string());
    if (server.port() <= 0) {
      std::fprintf(stderr, "the FTP server on loopback did not start\n");
      status = 1;
    } else {
      std::vector<double> ours, curl, ratios;
      bool ok = true;
      // One untimed session each first: the server and both clients settle in.
      TimeMs(OurUpload, server.port(), file, &ok);
      TimeMs(CurlUpload, server.port(), file, &ok);
      for (int round = 0; round < kRounds && ok; ++round) {
        double a = 0, b = 0;
        if (round % 2 == 0) {
          a = TimeMs(OurUpload, server.port(), file, &ok);
          b = TimeMs(CurlUpload, server.port(), file, &ok);
        } else {
          b = TimeMs(CurlUpload, server.port(), file, &ok);
          a = TimeMs(OurUpload, server.port(), file, &ok);
        }
        ours.push_back(a);
        curl.push_back(b);
        ratios.push_back(a / b);
      }
      if (!ok) {
        std::fprintf(stderr, "an upload failed\n");
        status = 1;
      } else {
        const double ratio = Median(ratios);
        std::printf("FTP: 2 MB upload, whole session each, %d rounds taking turns: median ours %.2f ms, "
                    "libcurl in-process %.2f ms\n", kRounds, Median(ours), Median(curl));
        std::printf("  ours / libcurl, median of the per-round ratios: %.3f  (goal: at most %.1f: %s)\n",
                    ratio, kGoal, ratio <= kGoal ? "met" : "MISSED");
      }
    }
  }
  if (status != 0) {
    std::ifstream log(server_log);
    const std::string text(std::istreambuf_iterator<char>(log), {});
    if (!text.empty())
      std::fprintf(stderr, "--- the FTP server's log:\n%s%s", text.c_str(), text.back() == '\n' ? "" : "\n");
  }
  fs::remove_all(dir);
  curl_global_cleanup();
  return status;
}
