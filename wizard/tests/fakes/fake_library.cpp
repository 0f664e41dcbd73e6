// Stand-ins for the three libraries, built once per start-up case the tests need: each records the
// calls it receives (one line each) in the file named by TESSARY_FAKE_LOG and answers as its build
// options say. FAKE_LIBRARY picks the library (1 Merrion, 2 Quillet, 3 Tarnwell).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef FAKE_VERSION
#error FAKE_VERSION must name the version text
#endif
#ifndef FAKE_INIT_RESULT
#define FAKE_INIT_RESULT 0
#endif

namespace {
void Log(const char* call) {
  const char* path = std::getenv("TESSARY_FAKE_LOG");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", call);
    std::fclose(f);
  }
}

// Writes the version text as the real libraries do: the text and its terminator, unless the case
// is a library that fills the whole buffer it is given with a longer text.
[[maybe_unused]] int CopyVersion(const char* call, char* buffer) {
  Log(call);
  std::memcpy(buffer, FAKE_VERSION, sizeof FAKE_VERSION);
  return 0;
}
}  // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

#if FAKE_LIBRARY == 1
EXPORT int ZNIKInitialize(int) {
  Log("ZNIKInitialize");
  return FAKE_INIT_RESULT;
}
EXPORT int ZNIKGetDllVersion(char* buffer) { return CopyVersion("ZNIKGetDllVersion", buffer); }
#elif FAKE_LIBRARY == 2
EXPORT int InitZNIKStructures() {
  Log("InitZNIKStructures");
  return 0;
}
EXPORT int QuilletGetDllVersion(char* buffer) { return CopyVersion("QuilletGetDllVersion", buffer); }
#elif FAKE_LIBRARY == 3
#include <cstdint>
EXPORT int32_t StartUp() {
  Log("StartUp");
  return 1;
}
EXPORT int32_t CheckStartUp(char* message) {
  Log("CheckStartUp");
  message[0] = '\0';
  return FAKE_STARTUP_STATUS;
}
// A server that hears nothing: every poll finds the socket empty.
EXPORT int32_t Poll(char* message, char* hardware_address) {
  std::strcpy(message, "Timed out, no Bootp requests found.");
  hardware_address[0] = '\0';
  return 3;
}
EXPORT int32_t CloseSocket(char* message) {
  Log("CloseSocket");
  message[0] = '\0';
  return 0;
}
#ifndef FAKE_WITHOUT_VERSION
EXPORT int32_t GetTarnwellVersion(char* buffer) { return CopyVersion("GetTarnwellVersion", buffer); }
#endif
#endif
