/*
 * Provides test peers for the FTP client. ServerProcess starts python3 on the server script and
 * takes the port it prints as its first line on standard output. ScriptedServer listens on a free
 * loopback port, accepts one control connection and runs a script with a Peer on its own thread.
 * Peer reads CRLF command lines, sends replies, and opens the passive listener and data
 * connection. Every read or accept first polls for at most kWaitMs, so a client that stops
 * responding ends a script after a few seconds instead of blocking it.
 */
#include "peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace ftp_test {
namespace {

constexpr int kWaitMs = 5000;

bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

// Binding port 0 lets the kernel choose a free port, which getsockname then reads back. On any
// failure the result is -1 and `*port` is left as it was.
int Listen(int* port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(addr.sin_port);
  return fd;
}

int Accept(int listener) {
  // Polling first bounds the wait; accept4 would otherwise block until a client arrives.
  return Readable(listener, kWaitMs) ? accept4(listener, nullptr, nullptr, SOCK_CLOEXEC) : -1;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& root, const std::string& log_file) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (!log_file.empty())
    posix_spawn_file_actions_addopen(&actions, 2, log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const char* argv[] = {"/usr/bin/python3", TESSARY_FTP_SERVER, root.c_str(), nullptr};
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string line;
  char c;
  while (pid_ > 0 && Readable(out[0], 20000) && read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  port_ = std::atoi(line.c_str());
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

Peer::~Peer() {
  for (int fd : {data_, listener_, control_}) {
    if (fd >= 0) close(fd);
  }
}

bool Peer::Send(const std::string& bytes) {
  return send(control_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(bytes.size());
}

// Bytes past the first CRLF stay in `inbox_` for the next call, so two commands arriving in one
// segment are both returned in order.
std::string Peer::Command() {
  for (;;) {
    const size_t end = inbox_.find("\r\n");
    if (end != std::string::npos) {
      std::string line = inbox_.substr(0, end);
      inbox_.erase(0, end + 2);
      return line;
    }
    char buffer[512];
    if (!Readable(control_, kWaitMs)) return "";
    const ssize_t n = recv(control_, buffer, sizeof buffer, 0);
    if (n <= 0) return "";
    inbox_.append(buffer, static_cast<size_t>(n));
  }
}

void Peer::Passive(const std::string& shown_address) {
  int port = 0;
  listener_ = Listen(&port);
  // The port is split into high and low bytes: 50000 becomes 195,80.
  Send("227 Entering Passive Mode (" + shown_address + "," + std::to_string(port / 256) + "," +
       std::to_string(port % 256) + ").\r\n");
}

int Peer::OpenListener() {
  int port = 0;
  listener_ = Listen(&port);
  return port;
}

bool Peer::AcceptData() {
  data_ = Accept(listener_);
  return data_ >= 0;
}

std::string Peer::ReadData(size_t limit) {
  std::string got;
  char buffer[4096];
  while (got.size() < limit && Readable(data_, kWaitMs)) {
    const ssize_t n = recv(data_, buffer, std::min(sizeof buffer, limit - got.size()), 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

void Peer::ResetData() {
  // Lingering on with a zero time makes close send a reset instead of a normal end of stream.
  const linger reset{1, 0};
  setsockopt(data_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  close(data_);
  data_ = -1;
}

void Peer::AwaitClose() {
  char buffer[512];
  while (Readable(control_, kWaitMs) && recv(control_, buffer, sizeof buffer, 0) > 0) {
  }
}

ScriptedServer::ScriptedServer(std::function<void(Peer&)> script) {
  listener_ = Listen(&port_);
  thread_ = std::thread([this, script = std::move(script)] {
    const int control = Accept(listener_);
    if (control < 0) return;
    Peer peer(control);
    script(peer);
  });
}

ScriptedServer::~ScriptedServer() {
  // The join waits for the script to end. It must come before the close, because the thread
  // accepts on `listener_`.
  thread_.join();
  close(listener_);
}

// The port was free when it was bound, and nothing listens on it once the socket is closed.
int ClosedPort() {
  int port = 0;
  const int fd = Listen(&port);
  close(fd);
  return port;
}

}  // namespace ftp_test
