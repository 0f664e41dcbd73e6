// Opening configurations: a new one from the defaults file, or a file the person chooses, read
// through Quillet into Merrion's structure memory and from there onto the pages.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/binding.h"
#include "files/config_paths.h"
#include "forms/config_form.h"
#include "forms/procedures.h"

namespace tessary::wizard {

namespace {

constexpr int kRemoteTransferPage = 19;
constexpr int kDeselectEveryList = 2;

std::string LogPath(const ConfigForm& f) { return f.state.StartDirectory + "/qeltmperr.txt"; }

// A load that failed: the error page shows `text`.
void LoadFailed(ConfigForm& f, const std::string& text) {
  f.state.LoadResult = 0;
  auto& box = f.Get<forms::TextBox>("txtError");
  box.SetText("");
  box.SetText(text);
}

// Opens a regular file for reading, never through a symbolic link; -1 with errno set otherwise.
int OpenRegularFile(const std::string& path, bool follow_links) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (follow_links ? 0 : O_NOFOLLOW));
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// The log's lines, each followed by CR LF; false with errno set when it cannot be read.
bool ReadLog(const std::string& path, std::string& text) {
  int fd = OpenRegularFile(path, false);
  if (fd < 0) return false;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      errno = error;
      return false;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  text.clear();
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    text.append(line);
    text += "\r\n";
    start = end + 1;
  }
  return true;
}

}  // namespace

void readIniFile(ConfigForm& f, const std::string& path) {
  const std::string log = LogPath(f);
  // The parser creates the log afresh; whatever stands at its name now is not followed.
  ::unlink(log.c_str());
  int result = QUILLET(ParseIniFile)(path.c_str(), log.c_str());
  if (result == 0) {
    ::unlink(log.c_str());  // empty after a clean parse
    f.Get<forms::CommandButton>("SelectAll", kDeselectEveryList).Raise(forms::Event::kClick);
    // All four run even when one fails.
    GetNetworkSettings(f, false);
    GetSystemSettings(f, false);
    GetSnmpSettings(f, false);
    GetDashwellSettings(f, false);
    return;
  }
  if (result == 2) {
    LoadFailed(f, "The parser's log " + log + " could not be written, so " + path + " was not read.\r\n");
    return;
  }
  std::string text;
  if (!ReadLog(log, text)) {
    LoadFailed(f, "The parser found errors in " + path + ", but its log " + log +
                      " could not be read: " + std::strerror(errno) + ".\r\n");
    return;
  }
  LoadFailed(f, text);
  ::unlink(log.c_str());
}

void openDefaults(ConfigForm& f) {
  f.state.LoadResult = 1;
  QUILLET(InitialStructures)();
  const std::string path = f.state.StartDirectory + "/Support/defaults.ini";
  int fd = OpenRegularFile(path, true);
  if (fd < 0) {
    LoadFailed(f, "The defaults file " + path + " cannot be read: " + std::strerror(errno) +
                      ".\r\nStart the wizard from the folder that holds Support/defaults.ini.\r\n");
    return;
  }
  ::close(fd);
  readIniFile(f, path);
}

void OpenConfigFile(ConfigForm& f) {
  f.state.LoadResult = 1;
  QUILLET(InitialStructures)();
  openDefaults(f);
  auto& dialog = f.Get<forms::CommonDialog>("OpenConfig");
  dialog.flags = forms::kFlagHideReadOnly;
  dialog.cancel_error = true;
  dialog.dialog_title = "Open Default Configuration File";
  dialog.filter = "INI Files (*.ini)|*.ini|Binary Files (*.cfg)|*.cfg";
  dialog.file_name.clear();
  if (dialog.ShowOpen() == forms::kCancelErrorNumber) {
    f.state.LoadResult = 3;
    return;
  }
  const std::string path = dialog.file_name;
  if (IsBinaryConfigName(path)) {
    // Sent to the cards as it stands, never read here.
    f.state.LoadResult = 2;
    f.PageFrame(kRemoteTransferPage).SetTag(path);
    return;
  }
  QUILLET(InitialStructures)();
  readIniFile(f, path);
}

}  // namespace tessary::wizard
