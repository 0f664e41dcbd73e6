// One upload: the card reached by ping, an FTP session on the list's port, the file stored, the
// session ended on every path; and the response-log line that tells how it went.
#include "network/transfer_ftp.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/binding.h"
#include "forms/config_form.h"
#include "forms/procedures.h"
#include "network/card_ping.h"
#include "tessary/ftp.h"

namespace tessary::wizard {

namespace {

constexpr int kErrorBufferSize = 80;
constexpr int kDefaultFtpPort = 21;
constexpr const char* kDefaultLogin = "rvt";

// Two pings, the second after a pause; interface events run once afterwards. A ping that could not
// be made is not tried again: the second would fail the same way.
PingOutcome ReachCard(ConfigForm& f, const std::string& address) {
  PingOutcome ping = PingAddress(address, 4);
  if (ping.reply == PingReply::kSilent) {
    f.Wait(2);
    ping = PingAddress(address, 10);
  }
  f.app().DoEvents();
  return ping;
}

// Why the last upload could not ping, kept for its log line.
std::string& NoPingWhy() {
  static std::string why;
  return why;
}

// Each step of a session waits for the server (up to its time-out), so each runs as a call that
// can wait; the pauses between them are the window's.
int Open(const std::string& address, int port) {
  return Waiting([&address, port] { return ftp_openportA(address.c_str(), port); });
}
int Login(int handle, const std::string& user, const std::string& password) {
  return Waiting([&] { return ftp_reloginA(handle, user.c_str(), password.c_str(), ""); });
}
// The file stored under its own name.
int Put(int handle, const std::string& file) {
  return Waiting([&] {
    ftp_statusboxA(handle, 1);
    return ftp_putA(handle, file.c_str(), BaseName(file).c_str());
  });
}
void CloseWrite(int handle) {
  Waiting([handle] { ftp_closewriteA(handle); });
}
void Quit(int handle) {
  Waiting([handle] { ftp_quitA(handle); });
}

// A second attempt after a pause when the first connection fails.
int OpenSession(ConfigForm& f, const std::string& address, int port) {
  int handle = Open(address, port);
  if (handle <= 0) {
    f.Wait(3);
    handle = Open(address, port);
  }
  return handle;
}

// The port text's numeric value, rounded; 0 (refused by the library) when it is not a number.
int PortNumber(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start || !std::isfinite(value) || value < 0 || value > 65535) return 0;
  return static_cast<int>(std::lround(value));
}

bool ContainsNoCase(const std::string& text, const char* part) {
  const size_t n = std::strlen(part);
  for (size_t i = 0; i + n <= text.size(); ++i)
    if (strncasecmp(text.c_str() + i, part, n) == 0) return true;
  return false;
}

}  // namespace

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LastErrorTail(const char* buffer, size_t size, bool connecting) {
  const size_t length = strnlen(buffer, size);
  std::string text(buffer, length);
  const size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  const size_t keep = connecting ? 39 : 74;
  if (text.size() <= keep) return text;
  // The cut falls at a word boundary, so that the kept end reads whole; a last word longer than
  // the whole tail is cut as it stands.
  size_t from = text.size() - keep;
  if (text[from - 1] != ' ' && text[from] != ' ') {
    const size_t blank = text.find(' ', from);
    if (blank != std::string::npos) from = blank;
  }
  from = text.find_first_not_of(' ', from);
  return from == std::string::npos ? "" : text.substr(from);
}

std::string FtpTransferFile(ConfigForm& f, const std::string& address, const std::string& port,
                            const std::string& file, const std::string& user, const std::string& password) {
  std::string status = kFtpSuccess;
  int handle = 0;
  const PingOutcome ping = ReachCard(f, address);
  if (ping.reply == PingReply::kNotMade) {
    status = kFtpNoPing;
    NoPingWhy() = ping.why;
  } else if (ping.reply != PingReply::kAnswered) {
    status = kFtpFailPing;
  } else if ((handle = OpenSession(f, address, PortNumber(port))) <= 0) {
    status = kFtpOpenFailed;
  } else if (Login(handle, user, password) != 0) {
    status = kFtpLoginFailed;
  } else if (Put(handle, file) != 0) {
    status = kFtpTransferFailed;
  }
  CloseWrite(handle);
  Quit(handle);
  return status;
}

void FtpResultText(const std::string& addressColumn, const std::string& status, const std::string& file,
                   const std::string& kind, std::string& log) {
  const bool firmware = kind == "firmware";
  std::string line;
  if (status == kFtpSuccess) {
    line = addressColumn + " " + (firmware ? "Put: " + file + " " : "") + "Success";
  } else if (status == kFtpFailPing) {
    line = addressColumn + " Can not connect:  Not able to ping.";
  } else if (status == kFtpNoPing) {
    line = addressColumn + " Can not connect:  Not able to ping: " + NoPingWhy() + ".";
  } else {
    char buffer[kErrorBufferSize] = {};
    if (ftp_lasterrorA(buffer, kErrorBufferSize) != 0) {
      const std::string whole(buffer, strnlen(buffer, sizeof buffer));
      const std::string tail = LastErrorTail(buffer, sizeof buffer, ContainsNoCase(whole, "Error connecting to "));
      line = addressColumn + " " + (firmware ? "Put: " + file + " " : "") + "Error:  " + tail;
    } else {
      line = addressColumn + " Error:  " + status;
    }
  }
  log += "\r\n" + line;
}

int FtpPutFile(ConfigForm& f, const std::string& address, const std::string& fileName) {
  int result = 1;
  int handle = 0;
  if (ReachCard(f, address).reply == PingReply::kAnswered && (handle = OpenSession(f, address, kDefaultFtpPort)) > 0 &&
      Login(handle, kDefaultLogin, kDefaultLogin) == 0) {
    if (Put(handle, fileName) == 0) result = 0;
  }
  Quit(handle);
  return result;
}

}  // namespace tessary::wizard
