/*
 * Splits and names the paths of saved configurations and replaces files atomically. The new data
 * goes into a fresh file or private folder beside the target, takes the mode of the regular file
 * it replaces, and is then renamed over the target, so the target holds either the old bytes or
 * all of the new ones. The binary writer lets Merrion write under the final name, then moves the
 * result into place.
 */
#include "files/config_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "app/binding.h"

namespace tessary::wizard {

namespace {

std::string SystemError(int error) { return std::strerror(error); }

// The mode of a regular file at `path`, if there is one (a link is not followed).
bool RegularFileMode(const std::string& path, mode_t& mode) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // Keeps the permission bits, including setuid, setgid and sticky, and drops the file-type bits.
  mode = st.st_mode & 07777;
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A write cut off by a signal is retried; a write of zero bytes counts as failure, so the loop
    // cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A new file of a name not yet taken beside `path`, created with open's own permissions.
int CreateBeside(const std::string& path, std::string& beside) {
  // serial is shared by the process and never reset, so names differ between calls: the first try
  // for site.cfg in process 4211 is site.cfg.tmp4211_0.
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    beside = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    // O_EXCL with O_NOFOLLOW refuses any existing name, link or not. Any error other than EEXIST
    // ends the search at once, with errno left for the caller.
    int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

SplitPath SplitAtLastSlash(std::string_view path) {
  size_t slash = path.rfind('/');
  // "a/b/c.ini" gives "a/b/" and "c.ini"; "c.ini" gives "" and "c.ini".
  if (slash == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

std::string_view Extension(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  // ".ini" has no extension because its dot is at 0; "x.tar.gz" gives "gz".
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

bool IsBinaryConfigName(std::string_view path) {
  std::string_view ext = Extension(path);
  if (ext.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    char c = ext[i];
    // Only ASCII letters are lowered, so "CFG" and "Cfg" both match.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != "cfg"[i]) return false;
  }
  return true;
}

std::string BinaryNameFor(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(name) + ".cfg";
  return std::string(name.substr(0, dot)) + ".cfg";
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  mode_t mode = 0;
  bool keep_mode = RegularFileMode(path, mode);
  std::string beside;
  int fd = CreateBeside(path, beside);
  if (fd < 0) {
    error = SystemError(errno);
    return false;
  }
  // Mode, then bytes, then fsync: the data is on disk before the rename makes it visible. && stops
  // at the first failure and leaves its errno.
  bool ok = (!keep_mode || ::fchmod(fd, mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // errno is saved before close, which can change it; a close failure is reported only when every
  // earlier step succeeded.
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(beside.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(beside.c_str());
    error = SystemError(saved);
  }
  return ok;
}

bool WriteBinaryFileAtomically(const std::string& folder, const std::string& name, std::string& error) {
  if (name.empty() || name.find('/') != std::string::npos) {
    error = "the file name is empty";
    return false;
  }
  const std::string target = folder + name;
  mode_t mode = 0;
  bool keep_mode = RegularFileMode(target, mode);

  // mkdtemp replaces XXXXXX in place, so it gets a writable, nul-terminated copy of the pattern.
  const std::string pattern = folder + ".gorlan-XXXXXX";
  std::vector<char> scratch(pattern.begin(), pattern.end());
  scratch.push_back('\0');
  if (::mkdtemp(scratch.data()) == nullptr) {
    error = SystemError(errno);
    return false;
  }
  const std::string private_folder = std::string(scratch.data()) + "/";
  const std::string written = private_folder + name;

  // The folder goes to Merrion as a writable, nul-terminated copy that ends in "/".
  std::vector<char> folder_buffer(private_folder.begin(), private_folder.end());
  folder_buffer.push_back('\0');
  // ZNIKSaveBinFile is one of the calls that can wait, so it runs through Waiting; a result of 0
  // means it wrote the file.
  bool ok = MERRION(ZNIKSaveBinFile)(folder_buffer.data(), name.c_str()) == 0;
  if (!ok) {
    error = "the settings library could not write it";
  } else if (keep_mode && ::chmod(written.c_str(), mode) != 0) {
    ok = false;
    error = SystemError(errno);
  } else if (::rename(written.c_str(), target.c_str()) != 0) {
    ok = false;
    error = SystemError(errno);
  }
  // The written file is removed first, so that rmdir finds the private folder empty and removes it
  // whether or not the save succeeded.
  if (!ok) ::unlink(written.c_str());
  ::rmdir(scratch.data());
  return ok;
}

}  // namespace tessary::wizard
