// Internal: one FTP session over non-blocking sockets, every wait bounded by the time-out.
#pragma once

#include <netinet/in.h>

#include <string>

#include "reply.h"

namespace tessary::ftp {

// The time-out of every single wait (connect, reply, data write), in milliseconds. Tests shorten it.
void SetTimeoutMs(int ms);
int TimeoutMs();
// The wait for the reply that confirms a stored file, in milliseconds: a card may write the file to
// flash before it answers, so this one wait is longer than the others (60 seconds). Tests shorten it.
void SetStoreReplyTimeoutMs(int ms);
int StoreReplyTimeoutMs();

// The last error of a failed connection: "Error connecting to <address>, port <port>: <reason>".
// The reason stands last and the port, not the address, right before it, so that a caller keeping
// only the end of the text from a word on still reads the port and the whole reason.
std::string ConnectError(const char* address, int port, const std::string& reason);

class Session {
 public:
  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Each step returns true on success, else false with `error` set to the last-error text.
  bool Connect(const char* address, int port, std::string* error);
  bool Login(const char* user, const char* password, const char* account, std::string* error);
  bool Put(const char* local_file, const char* remote_name, std::string* error);
  void CloseData();
  void Quit();

 private:
  // Sends one command line and reads its reply; false with `why` set on a broken connection.
  bool Command(const std::string& line, Reply* reply, std::string* why);
  bool ReadReply(Reply* reply, std::string* why, int timeout_ms);
  // Asks for a passive data port: PASV, or EPSV when the server refuses PASV outright.
  bool PassivePort(int* port, std::string* error);
  bool OpenData(int port, std::string* why);
  bool SendFile(int file, std::string* why);

  int control_ = -1;
  int data_ = -1;
  bool broken_ = false;  // the control connection failed; QUIT would only wait
  sockaddr_in peer_{};
  std::string inbox_;    // bytes received on the control connection, not yet parsed
};

}  // namespace tessary::ftp
