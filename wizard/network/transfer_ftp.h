// Uploading one file to one card over FTP, and the response-log line of each upload.
#pragma once

#include <string>

namespace tessary::wizard {

class ConfigForm;

// Status words of one upload.
inline constexpr const char* kFtpSuccess = "success";
inline constexpr const char* kFtpFailPing = "failping";
inline constexpr const char* kFtpNoPing = "noping";  // no ping could be made: the system allows none
inline constexpr const char* kFtpOpenFailed = "Open Failed";
inline constexpr const char* kFtpLoginFailed = "Login Failed";
inline constexpr const char* kFtpTransferFailed = "File Transfer Failed";

// Pings, connects on `port` (the list's port text, read as a number), logs in and stores `file`
// under its base name. Returns one of the status words above.
std::string FtpTransferFile(ConfigForm& f, const std::string& address, const std::string& port,
                            const std::string& file, const std::string& user, const std::string& password);

// Appends CR LF and the log line of one upload to `log`. `kind` "firmware" names the file.
void FtpResultText(const std::string& addressColumn, const std::string& status, const std::string& file,
                   const std::string& kind, std::string& log);

// The library's last error as a log shows it: the text of an 80-character buffer up to its first
// NUL, without the blanks it was aligned with, cut to at most its last 39 (connecting) or 74
// characters at a word boundary, so that it starts with a whole word. "" when the library has none.
std::string LastErrorTail(const char* buffer, size_t size, bool connecting);

// The part of a path after its last "/".
std::string BaseName(const std::string& path);

}  // namespace tessary::wizard
