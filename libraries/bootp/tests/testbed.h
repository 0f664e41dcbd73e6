// Test bed for the BOOTP server against real clients: two network namespaces joined by a veth
// pair, made and removed by the test, and child programs run inside them.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace tarnwell::testbed {

// Runs a program (argv[0] is a path) and waits; the exit status, or -1 when it did not run.
int run(const std::vector<std::string>& argv, bool quiet = true);

// A program running in the background with its standard output going to a file, and its standard
// error to another when `error_file` is given (for a program whose chatter would bury the caller's).
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::string& output_file, const std::string& error_file = "");
  ~Child();  // ends a child still running
  bool started() const { return pid_ > 0; }
  int wait();  // exit status, or -1
  std::string output() const;

 private:
  pid_t pid_ = -1;
  std::string output_file_;
};

// The server namespace holds server_if with kServerAddress/16, the client namespace client_if
// with kClientAddress/16 (the client side also plays the relay agent).
inline constexpr char kServerAddress[] = "10.77.0.1";
inline constexpr char kClientAddress[] = "10.77.0.2";

class Link {
 public:
  // Makes the pair, or returns null with the reason in *why (no rights, no ip command).
  static std::unique_ptr<Link> create(std::string* why);
  ~Link();  // removes both namespaces, even after a failed test

  // Moves the calling thread (and the threads it starts later) into the server or the client
  // namespace; leave() brings it back.
  bool enter_server() { return enter(server_ns_); }
  bool enter_client() { return enter(client_ns_); }
  void leave();

  // argv run inside the client or server namespace.
  std::vector<std::string> in_client(const std::vector<std::string>& argv) const;
  std::vector<std::string> in_server(const std::vector<std::string>& argv) const;

  const std::string& client_if() const { return client_if_; }
  const std::string& server_if() const { return server_if_; }
  const std::string& dir() const { return dir_; }  // a private temporary folder

 private:
  Link() = default;
  bool enter(const std::string& ns);
  std::string server_ns_, client_ns_, server_if_, client_if_, dir_;
  int home_ns_ = -1;
};

// The scapy client run inside the client namespace.
std::vector<std::string> client_command(const Link& link, const std::vector<std::string>& args);

}  // namespace tarnwell::testbed
