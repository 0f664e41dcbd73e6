// The console session with the card: opening the port and reaching the user-name prompt, the
// packet-mode login, ending packet mode, the reset, closing. The exports in merrion.h call these.
#pragma once

#include <cstddef>

namespace merrion::session {

// Console texts, byte for byte.
inline constexpr char kUserPrompt[] = "\n\rUser Name : ";
inline constexpr char kPasswordPrompt[] = "\n\rPassword  : ";
inline constexpr size_t kPromptLength = 14;
inline constexpr char kVersion[] = "v1.5.1";

// Read time-outs of the session (milliseconds).
inline constexpr unsigned kConsoleTimeoutMs = 1000;
inline constexpr unsigned kCommandTimeoutMs = 5000;

// Opens `port` (closing any port already open) at `baud` and brings the console to its user-name
// prompt. 1 when the port cannot be opened or the console does not come to the prompt.
int InitializeComport(const char* port, const char* baud);
// Logs in with the password marked for packet mode; 0 only when the card acknowledged.
int LoginPacketMode(const char* user, const char* password);
// Sends the command frame and waits for the acknowledgement (5000 ms).
int EndPacketMode();
int ResetAdapter();
// Closes the port; always 0.
int Close();
// Copies the version text with its NUL (7 bytes); 1 for a null buffer.
int CopyVersion(char* buffer);

}  // namespace merrion::session
