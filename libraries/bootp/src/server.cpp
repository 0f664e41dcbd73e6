#include "server.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

#include "ipv4_text.h"
#include "tessary/net.h"

namespace tarnwell {
namespace net = tessary::net;
namespace {

constexpr char kNoThread[] = "Can not start the BOOTP server thread.";
constexpr char kNoHostName[] = "Can not find Host name.";
constexpr char kNoSocket[] = "Can not create a new Socket.";
constexpr char kNoReuse[] = "Unable to reuse the Socket address.";
constexpr char kNoBind[] = "Can not Bind the socket to the BOOTP server port.";
constexpr char kCannotListen[] = "Unable to listen to the Bootp Socket.";
constexpr char kTimedOut[] = "Timed out, no Bootp requests found.";
constexpr char kEmptySlot[] = "No Bootp request is kept in this slot.";
constexpr char kOtherServer[] = "The server name doesn't match our Host name.";
constexpr char kNoArpRight[] =
    "You don't have administrative write access on this network.\n"
    "Please contact your network administrator.";
constexpr char kNoArpEntry[] = "Could not make the ARP entry for the client.";
constexpr char kNotSent[] = "Could not send the Reply packet.";
constexpr char kNotClosed[] = "Can not Close the open Socket.";

constexpr std::uint16_t kDefaultServerPort = 67, kDefaultClientPort = 68;
constexpr int kPollWaitMicroseconds = 1;
constexpr std::size_t kHostNameReadSize = 256;
// Cards that lose power together boot together: their broadcasts must wait in the socket until
// Poll drains them instead of being dropped by the kernel. Room for well over a thousand.
constexpr int kReceiveBufferBytes = 4 << 20;

bool start_std_thread(std::thread& thread, std::function<void()> work) {
  try {
    thread = std::thread(std::move(work));
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// Four decimal parts, leading zeros read as decimal ("010.0.0.5" is 10.0.0.5, as the wizard's own
// check reads it, never octal). A text that is no address gives 255.255.255.255, which no reply can
// go to.
std::uint32_t parse_address(const char* text) {
  in_addr address{};
  return tessary::ParseIpv4Text(text, &address) ? address.s_addr : INADDR_NONE;
}

}  // namespace

Hooks system_hooks() {
  return Hooks{net::host_name, net::host_address, net::service_port, start_std_thread};
}

void copy_text(char* out, std::size_t cap, const char* text) {
  if (out == nullptr || cap == 0) return;
  std::size_t length = std::min(std::strlen(text), cap - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

Server::Server(Hooks hooks) : hooks_(hooks) {}

Server::~Server() {
  if (thread_.joinable()) thread_.join();
  if (socket_ >= 0) net::close_socket(socket_);
}

int Server::start_up() {
  // One server per process: a second worker would race the first over the same state.
  if (started_.exchange(true)) return -1;
  status_.store(kStarting, std::memory_order_release);
  if (!hooks_.start_thread(thread_, [this] { worker(); })) {
    fail(kNoThread);
    return -1;
  }
  return 1;
}

void Server::fail(const char* text) {
  copy_text(message_, sizeof message_, text);
  status_.store(kFailed, std::memory_order_release);
}

void Server::worker() {
  // Everything the caller may read is written before the status says so.
  if (!get_host_address() || !open_server_socket()) return;
  status_.store(kReady, std::memory_order_release);
}

bool Server::get_host_address() {
  char full[kHostNameReadSize];
  if (!hooks_.host_name(full, sizeof full)) {
    fail(kNoHostName);
    return false;
  }
  std::size_t length = std::strcspn(full, ".");
  if (length >= sizeof host_name_) {
    fail(kNoHostName);  // the short name must fit the server-name buffer
    return false;
  }
  std::memcpy(host_name_, full, length);
  host_name_[length] = '\0';
  host_name_length_ = length;
  if (!hooks_.host_address(host_name_, &own_address_)) {
    std::string text = std::string("Can not get the Host (") + host_name_ + ") IP address.";
    fail(text.c_str());
    return false;
  }
  return true;
}

bool Server::open_server_socket() {
  int fd = net::udp_open();
  if (fd < 0 || !net::enable_packet_info(fd)) {
    if (fd >= 0) net::close_socket(fd);
    fail(kNoSocket);
    return false;
  }
  net::set_receive_buffer(fd, kReceiveBufferBytes);  // the default size still works, if worse
  server_port_ = hooks_.service_port("bootps", kDefaultServerPort);
  if (!net::bind_any(fd, server_port_)) {
    const char* failure = nullptr;
    if (!net::set_reuse_address(fd))
      failure = kNoReuse;
    else if (!net::bind_any(fd, server_port_))
      failure = kNoBind;
    if (failure != nullptr) {
      net::close_socket(fd);
      fail(failure);
      return false;
    }
  }
  client_port_ = hooks_.service_port("bootpc", kDefaultClientPort);
  socket_ = fd;
  return true;
}

int Server::check_start_up(char* message) const {
  int status = status_.load(std::memory_order_acquire);
  // While the worker runs it may be writing the message; it is empty until then anyway.
  copy_text(message, kMessageSize, status == kStarting ? "" : message_);
  return status;
}

int Server::poll(char* message, char* hardware_text) {
  if (status_.load(std::memory_order_acquire) != kReady) {
    copy_text(message, kMessageSize, kCannotListen);
    return kFailed;
  }
  for (;;) {
    switch (net::wait_readable(socket_, kPollWaitMicroseconds)) {
      case net::Wait::Failed:
        copy_text(message, kMessageSize, kCannotListen);
        return kFailed;
      case net::Wait::Empty:
        copy_text(message, kMessageSize, kTimedOut);
        return 3;
      case net::Wait::Readable:
        break;
    }
    net::Received info;
    if (!net::receive(socket_, packet_, sizeof packet_, &info)) continue;
    Verdict verdict = check_datagram(packet_, info.length);
    if (verdict == Verdict::TooShort) continue;
    received_ = info.length;
    arrival_ = Arrival{info.interface, info.local};
    if (verdict == Verdict::NotRequest) continue;
    char text[kHardwareTextRoom];
    hardware_address_text(packet_ + offset::chaddr, 6, text, sizeof text);
    copy_text(hardware_text, kHardwareTextSize, text);
    return 0;
  }
}

int Server::save_packet_buff(std::uint8_t* slot) {
  Slot& kept = slots_[slot_counter_];
  std::memcpy(kept.data, packet_, received_);
  kept.length = received_;
  kept.arrival = arrival_;
  if (slot != nullptr) *slot = slot_counter_;
  slot_counter_ = static_cast<std::uint8_t>((slot_counter_ + 1) % kSlotCount);
  return 0;
}

int Server::send_bootp_reply(char* message, const char* address, const char* gateway,
                             const char* mask, int slot) {
  if (slot < 0 || slot >= static_cast<int>(kSlotCount) || slots_[slot].length == 0) {
    copy_text(message, kMessageSize, kEmptySlot);
    return kFailed;
  }
  if (status_.load(std::memory_order_acquire) != kReady || socket_ < 0) {
    copy_text(message, kMessageSize, kNotSent);
    return kFailed;
  }
  const Slot& kept = slots_[slot];
  std::memcpy(packet_, kept.data, kept.length);
  std::memset(packet_ + kept.length, 0, sizeof packet_ - kept.length);
  received_ = kept.length;
  arrival_ = kept.arrival;

  ReplyValues values;
  values.address = parse_address(address);
  values.gateway = parse_address(gateway);
  values.mask = parse_address(mask);
  // The address the request reached us at is the one the client can answer back to.
  values.server = arrival_.local != 0 ? arrival_.local : own_address_;
  values.host_name = host_name_;
  values.host_name_length = host_name_length_;
  Reply reply;
  if (build_reply(packet_, received_, values, &reply) != BuildResult::Built) {
    copy_text(message, kMessageSize, kOtherServer);
    return kFailed;
  }

  std::uint16_t port = server_port_;
  int interface = 0;
  if (!reply.relayed) {
    // The client has no address yet and cannot answer ARP: tell the kernel where it is.
    std::size_t hlen = std::min<std::size_t>(packet_[offset::hlen], kHardwareTextBytes);
    switch (net::set_arp_entry(socket_, arrival_.interface, reply.destination,
                               packet_ + offset::chaddr, hlen)) {
      case net::ArpResult::NoPermission:
        copy_text(message, kMessageSize, kNoArpRight);
        return kFailed;
      case net::ArpResult::Failed:
        copy_text(message, kMessageSize, kNoArpEntry);
        return kFailed;
      case net::ArpResult::Made:
        break;
    }
    port = client_port_;
    interface = arrival_.interface;
  }
  if (!net::send_to(socket_, packet_, reply.length, reply.destination, port, interface,
                    arrival_.local)) {
    copy_text(message, kMessageSize, kNotSent);
    return kFailed;
  }
  return 0;
}

int Server::close_socket(char* message) {
  // Before start-up has reported ready the worker may still own the socket.
  bool ready = status_.load(std::memory_order_acquire) == kReady;
  bool closed = ready && socket_ >= 0 && net::close_socket(socket_);
  if (ready) socket_ = -1;
  if (!closed) {
    copy_text(message, kMessageSize, kNotClosed);
    return kFailed;
  }
  return 0;
}

}  // namespace tarnwell
