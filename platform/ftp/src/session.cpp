/*
 * Runs one FTP session over non-blocking TCP sockets: a control connection that Connect opens and
 * Command and ReadReply use, and a data connection opened for each upload. Every wait goes through
 * WaitFor with a Deadline, so no step blocks past its time-out; the time-outs are process-wide
 * atomics. ReadReply keeps unparsed bytes in inbox_ across calls, so bytes that arrive after one
 * reply serve the next. A failure that leaves the control stream out of step sets broken_, and
 * Quit then skips QUIT. Put expects Connect first and runs TYPE I, PASV or EPSV, the data connect,
 * STOR, the file send and the final reply in that order.
 */
#include "session.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "ipv4_text.h"

namespace tessary::ftp {
namespace {

using Clock = std::chrono::steady_clock;

// Process-wide time-outs in milliseconds, shared by every session and read on each wait.
std::atomic<int> g_timeout_ms{15000};
std::atomic<int> g_store_reply_timeout_ms{60000};
constexpr int kQuitWaitMs = 1000;
constexpr size_t kChunk = 64 * 1024;

struct Deadline {
  explicit Deadline(int ms) : at(Clock::now() + std::chrono::milliseconds(ms)) {}
  int Left() const {
    // Rounding up means that 0.4 ms left gives 1, not 0; the result is never negative, so poll
    // always gets a valid time-out.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(at - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
  }
  Clock::time_point at;
};

// Waits for `events` on `fd` until the deadline: 1 ready, 0 timed out, -1 error.
int WaitFor(int fd, short events, const Deadline& deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int r = poll(&p, 1, deadline.Left());
    // An interrupted poll is retried with whatever time the same deadline has left.
    if (r < 0 && errno == EINTR) continue;
    return r < 0 ? -1 : r;
  }
}

void CloseFd(int* fd) {
  // Setting -1 makes a second call harmless, so Quit and the destructor can both close the same
  // descriptor.
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

std::string Describe(const Reply& reply) {
  // For example, code 530 with text "Login incorrect." gives "530 Login incorrect.".
  return std::to_string(reply.code) + (reply.text.empty() ? "" : " " + reply.text);
}

// Connects a non-blocking TCP socket within the time-out; -1 with `why` set on failure.
int ConnectTcp(const sockaddr_in& to, std::string* why) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *why = std::strerror(errno);
    return -1;
  }
  int err = 0;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    err = errno;
    // A non-blocking connect reports EINPROGRESS; POLLOUT marks completion, and SO_ERROR then
    // gives its result, 0 on success.
    if (err == EINPROGRESS) {
      const int ready = WaitFor(fd, POLLOUT, Deadline(TimeoutMs()));
      socklen_t len = sizeof err;
      if (ready == 0) {
        err = ETIMEDOUT;
      } else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) {
        err = errno;
      }
    }
  }
  if (err != 0) {
    close(fd);
    *why = std::strerror(err);
    return -1;
  }
  return fd;
}

// Sends every byte within the time-out of each wait; false with `why` set otherwise.
bool SendAll(int fd, const char* bytes, size_t n, std::string* why) {
  while (n > 0) {
    // MSG_NOSIGNAL: a peer that went away must give an error here, not end the program.
    const ssize_t sent = send(fd, bytes, n, MSG_NOSIGNAL);
    if (sent > 0) {
      bytes += sent;
      n -= static_cast<size_t>(sent);
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      *why = std::strerror(errno);
      return false;
    }
    // Each stall gets a fresh deadline, so the time-out limits one wait, not the whole send.
    const int ready = WaitFor(fd, POLLOUT, Deadline(TimeoutMs()));
    if (ready <= 0) {
      *why = ready == 0 ? "timed out" : std::strerror(errno);
      return false;
    }
  }
  return true;
}

// A null text counts as having no line break.
bool HasLineBreak(const char* text) { return text != nullptr && std::strpbrk(text, "\r\n"); }

}  // namespace

// Zero or negative values become 1 ms, so a wait never gets an infinite or negative time-out.
void SetTimeoutMs(int ms) { g_timeout_ms = ms > 0 ? ms : 1; }
int TimeoutMs() { return g_timeout_ms; }
void SetStoreReplyTimeoutMs(int ms) { g_store_reply_timeout_ms = ms > 0 ? ms : 1; }
int StoreReplyTimeoutMs() { return g_store_reply_timeout_ms; }

Session::~Session() {
  CloseFd(&data_);
  CloseFd(&control_);
}

bool Session::ReadReply(Reply* reply, std::string* why, int timeout_ms) {
  const Deadline deadline(timeout_ms);
  for (;;) {
    size_t consumed = 0;
    // Parsing is tried before any read, so a reply already in inbox_ returns without waiting.
    const ParseStatus status = ParseReply(inbox_, reply, &consumed);
    if (status == ParseStatus::kComplete) {
      inbox_.erase(0, consumed);
      return true;
    }
    if (status == ParseStatus::kMalformed) {
      *why = "malformed reply";
      broken_ = true;
      return false;
    }
    // Reasons are kept short: a caller may show only the end of "Error connecting to ...: why".
    const int ready = WaitFor(control_, POLLIN, deadline);
    if (ready <= 0) {
      *why = ready == 0 ? "no reply in time" : std::strerror(errno);
      broken_ = true;
      return false;
    }
    char buffer[4096];
    const ssize_t n = recv(control_, buffer, sizeof buffer, 0);
    // An EAGAIN after poll reported readiness is simply retried.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      *why = n == 0 ? "closed by the server" : std::strerror(errno);
      broken_ = true;
      return false;
    }
    inbox_.append(buffer, static_cast<size_t>(n));
  }
}

bool Session::Command(const std::string& line, Reply* reply, std::string* why) {
  if (control_ < 0) {
    *why = "not connected";
    return false;
  }
  // FTP commands end in CR LF.
  const std::string wire = line + "\r\n";
  if (!SendAll(control_, wire.data(), wire.size(), why)) {
    broken_ = true;
    return false;
  }
  return ReadReply(reply, why, TimeoutMs());
}

std::string ConnectError(const char* address, int port, const std::string& reason) {
  return "Error connecting to " + std::string(address ? address : "") + ", port " + std::to_string(port) + ": " +
         reason;
}

bool Session::Connect(const char* address, int port, std::string* error) {
  const auto where = [&](const std::string& reason) { return ConnectError(address, port, reason); };
  peer_ = {};
  peer_.sin_family = AF_INET;
  if (!ParseIpv4Text(address, &peer_.sin_addr)) {
    *error = where("not an IPv4 address");
    return false;
  }
  if (port < 1 || port > 65535) {
    *error = where("port out of range");
    return false;
  }
  peer_.sin_port = htons(static_cast<uint16_t>(port));
  std::string why;
  control_ = ConnectTcp(peer_, &why);
  if (control_ < 0) {
    *error = where(why);
    return false;
  }
  Reply reply;
  // A 1xx greeting announces a delay; the 220 follows. One time-out covers them all, so that a
  // server repeating its 1xx cannot hold the caller for ever.
  const Deadline greeting(TimeoutMs());
  // The loop reads replies until one has a code of 200 or more.
  do {
    if (!ReadReply(&reply, &why, greeting.Left())) {
      *error = where(why);
      return false;
    }
  } while (reply.code < 200);
  if (reply.code != 220) {
    *error = where(Describe(reply));
    return false;
  }
  return true;
}

bool Session::Login(const char* user, const char* password, const char* account,
                    std::string* error) {
  if (HasLineBreak(user) || HasLineBreak(password) || HasLineBreak(account)) {
    *error = "Login failed: a line break in the user name, password or account";
    return false;
  }
  Reply reply;
  std::string why;
  const char* failure = "Login failed: ";
  if (!Command(std::string("USER ") + (user ? user : ""), &reply, &why)) {
    *error = failure + why;
    return false;
  }
  // 331 asks for the password; a 230 straight after USER skips PASS.
  if (reply.code == 331 && !Command(std::string("PASS ") + (password ? password : ""), &reply, &why)) {
    *error = failure + why;
    return false;
  }
  // 332 asks for an account; with none given, the server's reply becomes the error.
  if (reply.code == 332) {
    if (account == nullptr || *account == '\0') {
      *error = failure + Describe(reply);
      return false;
    }
    if (!Command(std::string("ACCT ") + account, &reply, &why)) {
      *error = failure + why;
      return false;
    }
  }
  // 202 counts as logged in, as well as 230.
  if (reply.code != 230 && reply.code != 202) {
    *error = failure + Describe(reply);
    return false;
  }
  return true;
}

bool Session::PassivePort(int* port, std::string* error) {
  Reply reply;
  std::string why;
  if (!Command("PASV", &reply, &why)) {
    *error = "Passive mode failed: " + why;
    return false;
  }
  if (reply.code == 227 && ParsePassivePort(reply.text, port)) return true;
  // EPSV is tried only after a 5xx to PASV; a 227 with unreadable text, for example, fails at
  // once.
  if (reply.code / 100 != 5) {
    *error = "Passive mode failed: " + Describe(reply);
    return false;
  }
  // Only the port is taken from the extended reply; the data goes to the session's server.
  const std::string refused = Describe(reply);
  if (!Command("EPSV", &reply, &why)) {
    *error = "Passive mode failed: " + refused + "; " + why;
    return false;
  }
  if (reply.code == 229 && ParseExtendedPassivePort(reply.text, port)) return true;
  *error = "Passive mode failed: " + refused + "; " + Describe(reply);
  return false;
}

bool Session::OpenData(int port, std::string* why) {
  // The server's own address, never the one in the passive reply: a reply may not point the
  // upload at a third host.
  sockaddr_in to = peer_;
  // Only the port comes from the server; the address stays the control connection's.
  to.sin_port = htons(static_cast<uint16_t>(port));
  data_ = ConnectTcp(to, why);
  return data_ >= 0;
}

bool Session::SendFile(int file, std::string* why) {
  // The thread-local buffer keeps 64 KiB off the stack on each call.
  static thread_local char buffer[kChunk];
  for (;;) {
    const ssize_t n = read(file, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = std::string("reading the local file: ") + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    if (!SendAll(data_, buffer, static_cast<size_t>(n), why)) {
      *why = "data connection lost (" + *why + ")";
      return false;
    }
  }
}

bool Session::Put(const char* local_file, const char* remote_name, std::string* error) {
  if (control_ < 0) {
    *error = "Store failed: not connected";
    return false;
  }
  const std::string local = local_file ? local_file : "";
  // With no remote name, "/data/site.cfg" gives "site.cfg"; with no slash, rfind's npos + 1 wraps
  // to 0 and keeps the whole name; "dir/" gives "", which is refused.
  std::string remote = remote_name && *remote_name ? remote_name : local.substr(local.rfind('/') + 1);
  if (remote.empty() || HasLineBreak(remote.c_str())) {
    *error = "Store failed for \"" + local + "\": no usable remote name";
    return false;
  }
  // O_NONBLOCK keeps the open from hanging on a FIFO, and the S_ISREG check then refuses anything
  // that is not a regular file.
  const int file = open(local.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st;
  if (file < 0 || fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = file < 0 ? errno : EISDIR;
    if (file >= 0) close(file);
    *error = "Cannot open local file " + local + ": " + std::strerror(err);
    return false;
  }
  struct FileCloser {
    int fd;
    ~FileCloser() { close(fd); }
  } closer{file};

  Reply reply;
  std::string why;
  int port = 0;
  if (!Command("TYPE I", &reply, &why) || reply.code / 100 != 2) {
    *error = "Binary type failed: " + (why.empty() ? Describe(reply) : why);
    return false;
  }
  if (!PassivePort(&port, error)) return false;
  if (!OpenData(port, &why)) {
    *error = "Data connection failed: " + why;
    return false;
  }
  // Data may be sent only after STOR answers 1xx, such as 150.
  if (!Command("STOR " + remote, &reply, &why) || reply.code / 100 != 1) {
    CloseData();
    *error = "Store failed: " + (why.empty() ? Describe(reply) : why);
    return false;
  }
  const bool sent = SendFile(file, &why);
  // Closing the data connection marks the end of the file.
  CloseData();
  std::string reply_why;
  // The final reply gets the longer of the two time-outs, 60 s by default, as a server may need
  // time to finish storing.
  const bool answered = ReadReply(&reply, &reply_why, std::max(TimeoutMs(), StoreReplyTimeoutMs()));
  if (!sent) {
    *error = "Transfer failed: " + (answered && reply.code >= 400 ? Describe(reply) : why);
    return false;
  }
  if (!answered || reply.code / 100 != 2) {
    *error = "Transfer failed: " + (answered ? Describe(reply) : reply_why);
    return false;
  }
  return true;
}

void Session::CloseData() { CloseFd(&data_); }

void Session::Quit() {
  CloseData();
  // QUIT is sent only over a connection still in step, and its answer is waited for at most one
  // second.
  if (control_ >= 0 && !broken_) {
    std::string why;
    const std::string wire = "QUIT\r\n";
    Reply reply;
    if (SendAll(control_, wire.data(), wire.size(), &why)) ReadReply(&reply, &why, kQuitWaitMs);
  }
  CloseFd(&control_);
}

}  // namespace tessary::ftp
