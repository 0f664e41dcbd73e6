// The console dialogue: each step writes, pauses and reads exactly as the card's console expects.
#include "session.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "link.h"
#include "merrion.h"
#include "store.h"

namespace merrion::session {

namespace {

using link::Drain;
using link::Pause;

constexpr uint8_t kBreak = 0x03;

void Write(const char* text) {
  if (text != nullptr) link::WriteRaw(text, std::strlen(text));
}

void WriteByte(uint8_t byte) { link::WriteRaw(&byte, 1); }

// Reads up to 14 bytes and tells whether exactly `prompt` arrived.
bool ReadPrompt(const char* prompt) {
  uint8_t answer[kPromptLength] = {};
  return link::ReadBytes(answer, kPromptLength) == kPromptLength &&
         std::memcmp(answer, prompt, kPromptLength) == 0;
}

// Applies "baud=<text> parity=N data=8 stop=1"; an unknown rate leaves the port's speed as it is.
void ApplyPortSettings(const char* baud) {
  char settings[100];
  std::snprintf(settings, sizeof settings, "baud=%s parity=N data=8 stop=1", baud != nullptr ? baud : "");
  const char* start = settings + std::strlen("baud=");
  const char* end = std::strchr(start, ' ');
  const std::string rate(start, end != nullptr ? static_cast<size_t>(end - start) : std::strlen(start));
  link::Port().SetBaud(rate.c_str());
}

// The console answered the wake-up with other text: interrupt it, leave its menu, ask again.
int RecoverConsole() {
  Pause(2000);
  WriteByte(kBreak);
  Pause(5000);
  Write("4\r");
  Pause(1000);
  Drain();
  Write("\r\r");
  return ReadPrompt(kUserPrompt) ? 0 : 1;
}

// The console answered short or not at all: it may be waiting inside a frame. A lone SOH must be
// answered "TO" before the console takes a line again.
int ReviveConsole() {
  WriteByte(link::kSoh);
  uint8_t answer[2] = {};
  if (link::ReadBytes(answer, 2) != 2 || answer[0] != 'T' || answer[1] != 'O') return 1;
  Write("\r");
  return ReadPrompt(kUserPrompt) ? 0 : 1;
}

// Steps 2 to 5 of the login: 0 when the password went out after the password prompt.
int EnterCredentials(const char* user, const char* password) {
  Write("\r");
  Pause(50);
  Write("\r");
  Pause(500);
  uint8_t answer[kPromptLength] = {};
  const bool complete = link::ReadBytes(answer, kPromptLength) == kPromptLength;
  if (complete && std::memcmp(answer, kUserPrompt, kPromptLength) == 0) {
    Write(user);
    Drain();
    Write("\r");
    Pause(500);
    if (!ReadPrompt(kPasswordPrompt)) return 1;
  } else if (complete && std::memcmp(answer, kPasswordPrompt, kPromptLength) == 0) {
    // A login left half done: an empty line brings the user-name prompt back.
    Drain();
    Write("\r");
    Pause(500);
    if (!ReadPrompt(kUserPrompt)) return 1;
    Write(user);
    Write("\r");
    Pause(500);
    uint8_t discarded[13];
    link::ReadBytes(discarded, sizeof discarded);
    Write("\r");
    Pause(500);
    if (!ReadPrompt(kPasswordPrompt)) return 1;
  } else {
    return 1;
  }
  Write(password);
  Write(" -p");
  Write("\r");
  return 0;
}

}  // namespace

int InitializeComport(const char* port, const char* baud) {
  // A port left open by an earlier call is closed first, so its descriptor never leaks.
  link::Port().Close();
  if (port == nullptr || !link::Port().Open(port)) return 1;
  ApplyPortSettings(baud);
  link::SetReadTimeout(kConsoleTimeoutMs);
  Drain();
  Write("\r\r");
  Pause(50);
  uint8_t answer[kPromptLength] = {};
  if (link::ReadBytes(answer, kPromptLength) == kPromptLength) {
    return std::memcmp(answer, kUserPrompt, kPromptLength) == 0 ? 0 : RecoverConsole();
  }
  return ReviveConsole();
}

int LoginPacketMode(const char* user, const char* password) {
  WriteByte(link::kSoh);
  Pause(500);
  Drain();
  const int result = EnterCredentials(user, password);
  // Even a login that went wrong on a prompt waits for the card's word.
  link::SetReadTimeout(kConsoleTimeoutMs);
  if (link::AwaitAck() != 0) return 1;
  return result;
}

namespace {

int SendCommand(int (*send)(uint8_t*, uint16_t)) {
  send(link::TxBuffer(), static_cast<uint16_t>(link::kFrameBufferSize));
  link::SetReadTimeout(kCommandTimeoutMs);
  return link::AwaitAck() == 0 ? 0 : 1;
}

}  // namespace

int EndPacketMode() { return SendCommand(link::SendEndPacketModeFrame); }
int ResetAdapter() { return SendCommand(link::SendResetAdapterFrame); }

int Close() {
  link::Port().Close();
  return 0;
}

int CopyVersion(char* buffer) {
  if (buffer == nullptr) return 1;
  std::memcpy(buffer, kVersion, sizeof kVersion);
  return 0;
}

}  // namespace merrion::session

// ---- Exports ----

extern "C" {

MERRION_API int ZNIKInitialize(int) {
  merrion::store::InitStructureMemory();
  merrion::store::InitStructureMemoryTables();
  // A port left open is closed rather than forgotten with its descriptor.
  merrion::session::Close();
  return 0;
}

MERRION_API int ZNIKInitializeComport(const char* port, const char* baud) {
  return merrion::session::InitializeComport(port, baud);
}

MERRION_API int ZNIKLoginPacketMode(const char* user_name, const char* password) {
  return merrion::session::LoginPacketMode(user_name, password);
}

MERRION_API int ZNIKEndPacketMode(void) { return merrion::session::EndPacketMode(); }
MERRION_API int ZNIKResetAdapter(void) { return merrion::session::ResetAdapter(); }
MERRION_API int ZNIKClose(const char*) { return merrion::session::Close(); }
MERRION_API int ZNIKGetDllVersion(char* buffer) { return merrion::session::CopyVersion(buffer); }

}  // extern "C"
