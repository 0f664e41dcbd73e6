// The exported calls: a table of numbered sessions and the library's last error.
#include "tessary/ftp.h"

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "session.h"

namespace tessary::ftp {
namespace {

// openport refuses a 65th session with a ConnectError text rather than growing the table.
constexpr size_t kMaxSessions = 64;
// The stored last error keeps only its final 255 characters.
constexpr size_t kMaxErrorText = 255;

// One instance serves every handle; mutex guards sessions, next_handle and last_error together.
struct Library {
  std::mutex mutex;
  std::map<int, std::unique_ptr<Session>> sessions;
  int next_handle = 1;
  std::string last_error;
};

Library& State() {
  static Library library;
  return library;
}

// The caller reads the end of the text (the reason stands there), so a long text loses its start.
std::string EndOf(const std::string& text, size_t most) {
  // For example, a 300-character text with most 255 keeps characters 45 to 299.
  return text.size() > most ? text.substr(text.size() - most) : text;
}

void SetLastError(const std::string& text) {
  std::lock_guard lock(State().mutex);
  State().last_error = EndOf(text, kMaxErrorText);
}

// The session of a handle, or null. Calls run one at a time from the caller's thread; the lock
// guards only the table itself.
Session* Find(int handle) {
  std::lock_guard lock(State().mutex);
  const auto it = State().sessions.find(handle);
  return it == State().sessions.end() ? nullptr : it->second.get();
}

}  // namespace
}  // namespace tessary::ftp

using namespace tessary::ftp;

extern "C" int ftp_openportA(const char* address, int port) {
  // Cleared first, so a successful open leaves no error from an earlier call.
  SetLastError("");
  {
    // The lock is released before Connect, so a slow connect never holds the table.
    std::lock_guard lock(State().mutex);
    if (State().sessions.size() >= kMaxSessions) {
      State().last_error = ConnectError(address, port, "too many open sessions");
      return 0;
    }
  }
  auto session = std::make_unique<Session>();
  std::string error;
  if (!session->Connect(address, port, &error)) {
    SetLastError(error);
    return 0;
  }
  std::lock_guard lock(State().mutex);
  Library& library = State();
  int handle = library.next_handle;
  while (library.sessions.count(handle)) handle = handle == INT_MAX ? 1 : handle + 1;
  library.next_handle = handle == INT_MAX ? 1 : handle + 1;
  library.sessions.emplace(handle, std::move(session));
  return handle;
}

extern "C" int ftp_reloginA(int handle, const char* user, const char* password, const char* account) {
  Session* session = Find(handle);
  // Kept when the handle is unknown; otherwise Login overwrites it with its own reason.
  std::string error = "Login failed: not connected";
  if (session != nullptr && session->Login(user, password, account, &error)) return 0;
  SetLastError(error);
  return 1;
}

extern "C" int ftp_statusboxA(int handle, int /*mode*/) { return Find(handle) ? 0 : 1; }

extern "C" int ftp_putA(int handle, const char* localFile, const char* remoteName) {
  Session* session = Find(handle);
  std::string error = "Store failed: not connected";
  if (session != nullptr && session->Put(localFile, remoteName, &error)) return 0;
  SetLastError(error);
  return 1;
}

extern "C" int ftp_lasterrorA(char* buffer, int size) {
  std::lock_guard lock(State().mutex);
  const std::string& text = State().last_error;
  if (buffer == nullptr || size < 2 || text.empty()) return 0;
  const size_t room = static_cast<size_t>(size) - 1;
  const std::string shown = EndOf(text, room);
  // For example, size 10 and text "abc": room is 9, so 6 blanks, then "abc" in bytes 6 to 8, then
  // the terminator in byte 9; a 12-character text keeps only its last 9.
  std::memset(buffer, ' ', room - shown.size());
  std::memcpy(buffer + (room - shown.size()), shown.data(), shown.size());
  buffer[room] = '\0';
  return 1;
}

extern "C" int ftp_closewriteA(int handle) {
  if (Session* session = Find(handle)) session->CloseData();
  return 0;
}

extern "C" int ftp_quitA(int handle) {
  std::unique_ptr<Session> session;
  {
    std::lock_guard lock(State().mutex);
    const auto it = State().sessions.find(handle);
    if (it == State().sessions.end()) return 0;
    // The session leaves the table under the lock and runs Quit outside it; its destructor closes
    // any sockets when the function returns.
    session = std::move(it->second);
    State().sessions.erase(it);
  }
  session->Quit();
  return 0;
}
