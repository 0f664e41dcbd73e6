// Desktop shell: opens a document or an address with the desktop's own handler, and finds and
// starts the system-information program. Programs are started with posix_spawn, never through a
// shell: a target is one argument as it stands, whatever characters it holds.
//
// The opener is `xdg-open`, or the program that the environment variable TESSARY_OPENER names (a
// path, or a name searched in PATH); tests set it to a small script. It is run as
// `<opener> <target>` with standard input from /dev/null.
#pragma once

#include <string>
#include <vector>

namespace tessary::shell {

// Results of Open and OpenDocument: greater than 32 is success, 32 or less a failure.
inline constexpr int kOpened = 33;
inline constexpr int kFileNotFound = 2;  // a local document that is not there (nothing was started)
inline constexpr int kOpenFailed = 31;   // the opener could not start, or reported a failure

// How long Open waits for the opener's exit status, in milliseconds.
inline constexpr int kOpenWaitMs = 10000;

// Opens `target` (an address such as "http://10.0.0.1" or a file path) with the opener and waits
// for it: kOpened when it exits with status 0, kOpenFailed when it cannot be started, exits with
// another status or is killed. An opener still running after `wait_ms` is running the handler in
// the foreground (a terminal browser, say): that counts as opened, and it is reaped in the
// background when it ends. An empty target, or one starting with "-" (it would read as an option),
// is refused with kOpenFailed without starting anything. It blocks: a program with a window calls
// it away from its UI thread (the wizard: forms::App::RunInBackground).
int Open(const std::string& target, int wait_ms = kOpenWaitMs);

// Opens a local document as Open does, after checking that it exists: kFileNotFound, without
// starting the opener, when it does not. A relative path starting with "-" is passed as "./-...".
int OpenDocument(const std::string& path, int wait_ms = kOpenWaitMs);

// True when `path` names an existing file that is not a folder.
bool FileExists(const std::string& path);

// The desktop system-information programs looked for, in order of preference.
const std::vector<std::string>& SystemInfoPrograms();

// The full path of the first of SystemInfoPrograms() found as an executable file in the folders
// of `search_path` (colon-separated; empty and relative entries are skipped), or "" when none is.
std::string FindSystemInfoProgram(const std::string& search_path);
// The same in the folders of the environment's PATH.
std::string FindSystemInfoProgram();

// Starts `program` (a path, or a name searched in PATH) with `args`, in a session of its own and
// without waiting for it; it is reaped in the background when it ends. True when it was started.
bool StartDetached(const std::string& program, const std::vector<std::string>& args = {});

}  // namespace tessary::shell
