// The exported calls, each on the one server of the process.
#include "server.h"
#include "tarnwell.h"

namespace {

// Every exported call reaches the same Server through this function-local static, built on the
// first call and kept for the process's life, so the state StartUp sets up is the state Poll and
// SendBootpReply later use.
tarnwell::Server& server() {
  static tarnwell::Server instance;
  return instance;
}

// Seven bytes with its terminator, within the ten that TARNWELL_VERSION_SIZE gives the caller's
// buffer.
constexpr char kVersion[] = "v1.0.0";

}  // namespace

extern "C" {

int32_t StartUp(void) { return server().start_up(); }

int32_t CheckStartUp(char* message) { return server().check_start_up(message); }

int32_t Poll(char* message, char* hardware_address) {
  return server().poll(message, hardware_address);
}

int32_t SavePacketBuff(uint8_t* slot) { return server().save_packet_buff(slot); }

int32_t SendBootpReply(char* message, const char* ip_address, const char* gateway,
                       const char* subnet_mask, int32_t slot) {
  return server().send_bootp_reply(message, ip_address, gateway, subnet_mask, slot);
}

int32_t CloseSocket(char* message) { return server().close_socket(message); }

int32_t GetTarnwellVersion(char* version) {
  // Answered without touching the server, so this call needs no StartUp first.
  tarnwell::copy_text(version, TARNWELL_VERSION_SIZE, kVersion);
  return 0;
}

}  // extern "C"
