// Test peers of the FTP client: a real server process on loopback and hand-written servers that
// misbehave in ways a real one will not.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <thread>

namespace ftp_test {

// The Debian FTP server (python3-pyftpdlib) serving `root` on a free loopback port. Its error output
// (its log and any complaint) goes to `log_file` when one is given, else to the caller's.
class ServerProcess {
 public:
  explicit ServerProcess(const std::string& root, const std::string& log_file = "");
  ~ServerProcess();
  int port() const { return port_; }  // 0 when the server did not come up

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// One accepted control connection of a scripted server, with bounded waits throughout.
class Peer {
 public:
  explicit Peer(int control) : control_(control) {}
  ~Peer();
  // False once the client is gone.
  bool Send(const std::string& bytes);
  // The next command line without its CRLF; "" when the client went away or stayed silent.
  std::string Command();
  // Opens a data listener and answers PASV with `shown_address` as the reply's host part.
  void Passive(const std::string& shown_address = "127,0,0,1");
  // Opens a data listener and returns its port, for a script that words its own passive reply.
  int OpenListener();
  bool AcceptData();
  // Reads from the data connection until `limit` bytes or its end; returns what arrived.
  std::string ReadData(size_t limit);
  // Drops the data connection with a reset, as a server that gives up mid-transfer.
  void ResetData();
  // Waits until the client closes the control connection (or a few seconds).
  void AwaitClose();

 private:
  int control_;
  int listener_ = -1;
  int data_ = -1;
  std::string inbox_;
};

// Listens on a free loopback port and runs `script` on the first connection, on its own thread.
class ScriptedServer {
 public:
  explicit ScriptedServer(std::function<void(Peer&)> script);
  ~ScriptedServer();
  int port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// A loopback port on which nothing listens.
int ClosedPort();

}  // namespace ftp_test
