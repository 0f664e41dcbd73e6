// A simulated Management Card on the master side of a pseudo-terminal: the text console, packet
// mode with framed subpackets, end of packet mode and the reset, with faults injected on request.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace simcard {

using Bytes = std::string;

struct Options {
  std::string baud = "9600";       // the one rate the card understands
  std::string user = "rvt";
  std::string password = "rvt";
  unsigned time_scale = 1;          // protocol time runs this many times faster
  unsigned reboot_ms = 3000;        // silence after a reset
  unsigned frame_gap_ms = 500;      // longest pause inside a frame before the card gives up on it
  bool refuse_password = false;     // every packet-mode password is refused
  bool paced = false;               // replies leave at the line rate (10 bits a byte), not at once
  bool refuse_reset = false;        // a reset is not acknowledged and the card stays in packet mode
  std::vector<std::string> version_texts = {"v3.3.1", "v3.3.1"};  // ManufactureSetup id 7, instances 0, 1
  // Faults, by number of the frame the card sends in packet mode (1 is the login acknowledgement).
  std::vector<unsigned> drop;            // not sent at all
  std::vector<unsigned> bad_crc;         // sent with a CRC that does not match
  std::vector<unsigned> other_kind;      // a data reply names another kind; an acknowledgement becomes data
  std::vector<unsigned> other_instance;  // a data reply names another instance
  std::vector<unsigned> noise;           // noise bytes go out before the frame
  std::map<unsigned, unsigned> late;     // sent after a delay (protocol milliseconds)
  std::string log_path;                  // what the card received, one line per event
  std::string records_path;              // records the card holds at start (record_file.h)
  std::string dump_path;                 // where the card keeps a copy of its records
  std::vector<std::string> keep;         // fields answered with the card's own value (MerrionStore::Keep)
};

// The card's store of records and the subpacket code behind it (Merrion's own).
class Store {
 public:
  virtual ~Store() = default;
  // Stores a data payload (the bytes after the type byte: kind, items). False when malformed.
  virtual bool Take(const uint8_t* kind_and_items, size_t count) = 0;
  // Builds the data payload (type, kind, items, end) answering a Get request (bytes after the type
  // byte). Empty when the request cannot be answered.
  virtual Bytes Answer(const uint8_t* kind_and_entries, size_t count) = 0;
};

// Runs the card on `master` until the process is ended. Never returns.
[[noreturn]] void Run(int master, const Options& options, Store& store);

// True for a line rate the card can be set to.
bool KnownRate(const std::string& baud);

// CRC-16/XMODEM bit by bit: the card keeps its own, apart from the host's.
uint16_t Crc(const uint8_t* bytes, size_t count);

}  // namespace simcard
