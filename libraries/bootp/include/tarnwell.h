/* Tarnwell: the BOOTP server of libtarnwell.so.
 *
 * One server per process. StartUp brings it up on a worker thread; CheckStartUp tells when it is
 * ready; then the caller drains requests with Poll, keeps the ones it wants with SavePacketBuff
 * (numbered slots 0 to 254) and answers one with SendBootpReply. All calls but StartUp and
 * CheckStartUp belong on one thread, after CheckStartUp returned 0.
 *
 * Results: 0 success, 1 failure, 3 not there yet. Every buffer belongs to the caller; the library
 * copies into it and keeps no pointer. Message buffers hold TARNWELL_MESSAGE_SIZE bytes and are
 * written only where a call says so. */
#ifndef TARNWELL_H
#define TARNWELL_H

#include <stdint.h>

#if defined(__GNUC__)
#define TARNWELL_API __attribute__((visibility("default")))
#else
#define TARNWELL_API
#endif

#define TARNWELL_MESSAGE_SIZE 150
#define TARNWELL_HWADDR_TEXT_SIZE 18 /* "02-5A-3C-00-00-01" and its terminator */
#define TARNWELL_VERSION_SIZE 10

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the server on a worker thread and returns at once: a positive number for the worker, or
 * -1 when no thread could be started (the status is then 1 with a message). The status is 3 until
 * the worker ends. Only the first call starts a worker; later calls return -1 and change nothing. */
TARNWELL_API int32_t StartUp(void);

/* Returns the start-up status: 0 before StartUp and once the server is ready, 3 while it starts,
 * 1 when it failed. Copies the start-up message into message (empty unless a step failed). */
TARNWELL_API int32_t CheckStartUp(char* message);

/* Takes the next BOOTREQUEST of at least 300 bytes that has already arrived, without waiting;
 * shorter datagrams and replies are dropped on the way.
 * 0: a request is held; hardware_address (TARNWELL_HWADDR_TEXT_SIZE bytes) receives the text of its
 *    first six client hardware-address bytes, message is untouched.
 * 3: nothing is waiting; message gets "Timed out, no Bootp requests found."
 * 1: the socket cannot be waited on; message gets "Unable to listen to the Bootp Socket." */
TARNWELL_API int32_t Poll(char* message, char* hardware_address);

/* Keeps the datagram that the last Poll received in the next slot (0 to 254, then 0 again,
 * replacing what was kept there) and writes its number into *slot. Returns 0. */
TARNWELL_API int32_t SavePacketBuff(uint8_t* slot);

/* Answers the request kept in slot with the dotted-quad ip_address, gateway and subnet_mask (four
 * decimal parts; leading zeros are read as decimal, so "010.0.0.5" is 10.0.0.5).
 * A request that came through a relay agent is answered to the relay on the server port; any
 * other is answered on the client port to ip_address at the client's hardware address, for
 * which an ARP entry is made first on the interface the request came in on.
 * Returns 0 when the reply was sent; 1 with a message when it was not: a slot outside 0 to 254 or
 * never filled, a request naming another server, no right to make the ARP entry, an ARP entry
 * that could not be made, or a failed send. The slot keeps its request. */
TARNWELL_API int32_t SendBootpReply(char* message, const char* ip_address, const char* gateway,
                                    const char* subnet_mask, int32_t slot);

/* Closes the server socket: 0, or 1 with "Can not Close the open Socket." in message. */
TARNWELL_API int32_t CloseSocket(char* message);

/* Copies "v1.0.0" into version (TARNWELL_VERSION_SIZE bytes) and returns 0. */
TARNWELL_API int32_t GetTarnwellVersion(char* version);

#ifdef __cplusplus
}
#endif

#endif
