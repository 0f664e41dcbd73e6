// Whole record kinds between the structure memory and the card (packet mode), and the binary
// configuration file written from the same data subpackets.
#pragma once

#include <cstdint>

namespace merrion::transfer {

// The kind's read time-outs in protocol milliseconds (kind 0-6).
uint16_t AckTimeout(uint8_t kind);
uint16_t ReplyTimeout(uint8_t kind);

// Every non-empty instance 0-248 of `kind`: a data subpacket and its acknowledgement (SendKind) or
// a Get request and its data reply (GetKind), each read against `timeout_ms`. A failed instance
// does not stop the walk; a builder failure does. 0 when every exchange succeeded, else 1.
int SendKind(uint8_t kind, uint16_t timeout_ms);
int GetKind(uint8_t kind, uint16_t timeout_ms);

// The .cfg image: the 128-byte header, a frame per non-empty instance of kinds 2, 0, 3, 4, 5, 6
// and the end byte, written at `path` (beside it first, then renamed into place). `name` goes into
// the header. 0 when the whole file was written; 1 for any failure, leaving an earlier file whole.
int SaveBinFile(const char* path, const char* name);

// Size count of the header from the sum of the frames' length fields.
uint16_t SizeCount(uint32_t length_sum);

}  // namespace merrion::transfer
