// The BOOTP server behind the exports: start-up worker, polling, request slots and the reply.
// The exports use one module-wide instance; tests make their own, with hooks for what the host
// decides (its name, its address, the service ports, whether a thread can start).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>

#include "packet.h"

namespace tarnwell {

inline constexpr std::size_t kMessageSize = 150;
inline constexpr std::size_t kHardwareTextSize = 18;
inline constexpr std::size_t kSlotCount = 255;
inline constexpr std::size_t kHostNameSize = 32;
inline constexpr int kStarting = 3, kReady = 0, kFailed = 1;

struct Hooks {
  bool (*host_name)(char* buf, std::size_t cap);
  bool (*host_address)(const char* name, std::uint32_t* address);
  std::uint16_t (*service_port)(const char* service, std::uint16_t fallback);
  // Starts work on a new thread held in `thread`; false when no thread could be started.
  bool (*start_thread)(std::thread& thread, std::function<void()> work);
};
// The host's own answers.
Hooks system_hooks();

// Copies text into a caller's buffer of `cap` bytes, cut to fit with its terminator.
void copy_text(char* out, std::size_t cap, const char* text);

class Server {
 public:
  explicit Server(Hooks hooks = system_hooks());
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  int start_up();
  int check_start_up(char* message) const;
  int poll(char* message, char* hardware_text);
  int save_packet_buff(std::uint8_t* slot);
  int send_bootp_reply(char* message, const char* address, const char* gateway,
                       const char* mask, int slot);
  int close_socket(char* message);

  // For tests and the benchmark: what start-up found.
  std::uint16_t server_port() const { return server_port_; }
  std::uint16_t client_port() const { return client_port_; }
  const char* host_name() const { return host_name_; }

 private:
  // What the kernel told about the datagram, kept with it so a later reply leaves the same way.
  struct Arrival {
    int interface = 0;
    std::uint32_t local = 0;
  };
  struct Slot {
    std::uint8_t data[kPacketSize];
    std::size_t length;
    Arrival arrival;
  };

  void worker();
  bool get_host_address();
  bool open_server_socket();
  void fail(const char* text);

  Hooks hooks_;
  std::thread thread_;
  std::atomic<int> status_{kReady};
  std::atomic<bool> started_{false};
  char message_[kMessageSize] = {};
  char host_name_[kHostNameSize] = {};
  std::size_t host_name_length_ = 0;
  std::uint32_t own_address_ = 0;
  std::uint16_t server_port_ = 0;
  std::uint16_t client_port_ = 0;
  int socket_ = -1;

  std::uint8_t packet_[kPacketSize] = {};
  std::size_t received_ = 0;
  Arrival arrival_;
  Slot slots_[kSlotCount] = {};
  std::uint8_t slot_counter_ = 0;
};

}  // namespace tarnwell
