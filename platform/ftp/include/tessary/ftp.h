// FTP client: uploads files to a server, one protocol step per call, so that connecting, logging in
// and storing fail separately. Passive mode, binary type, multi-line replies, a time-out on every
// wait (15 seconds); IPv4 addresses in dotted-quad form (leading zeros read as decimal, names are not
// looked up).
//
// Sessions are numbered handles greater than 0. The last error is one text for the whole library;
// it outlives the session it came from, so it can be read after the session was closed.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Connects to `address` on `port` (1 to 65535) and reads the server's greeting. Returns the session
// handle, greater than 0, when the server greeted with 220; returns 0 otherwise (refused, no route,
// time-out, a greeting such as 421, a malformed reply), with a last error that begins with
// "Error connecting to " followed by address, ", port ", port, ": " and the reason, which stands
// last. Every call clears the last error first.
int ftp_openportA(const char* address, int port);

// Logs in with `user` and `password`, and with `account` when the server asks for one. Returns 0
// when logged in, 1 otherwise (refused, time-out, unknown handle, a line break in a text), with a
// last error such as "Login failed: 530 Login incorrect.".
int ftp_reloginA(int handle, const char* user, const char* password, const char* account);

// Kept for callers that ask for a status window during transfers: this layer has none, so the call
// only checks the handle. Returns 0 for an open session, 1 otherwise; `mode` is not used.
int ftp_statusboxA(int handle, int mode);

// Stores the local file `localFile` (a path, absolute or relative to the current directory) on the
// server as `remoteName`; an empty or null remote name stores it under the local file's own name
// (the part after the last "/"). Binary type, passive data connection, which always goes to the
// address of the session's server whatever address the server's passive reply names. Returns 0
// when the server confirmed the stored file, 1 otherwise, with a last error that names the step
// first and the reason last: "Cannot open local file ...", "Store failed: ...", "Transfer failed:
// ..." and so on.
int ftp_putA(int handle, const char* localFile, const char* remoteName);

// Copies the last error into `buffer` of `size` bytes: the text stands right-aligned with blanks in
// front of it, followed by a terminator in the last byte; a text longer than size - 1 characters
// loses its start. So the last characters before the terminator are always the end of the text,
// where the reason stands, and a caller that keeps only the tail of the buffer keeps the reason. Returns 1 when it wrote a text,
// 0 when there is no last error or no room (null buffer, size below 2), leaving the buffer as it was.
// The caller owns the buffer.
int ftp_lasterrorA(char* buffer, int size);

// Closes the session's data connection if one is still open. Harmless on a handle that never opened
// (0, negative, unknown, already quit); never changes the last error. Returns 0.
int ftp_closewriteA(int handle);

// Ends the session: sends QUIT unless the connection is known to be broken, waits at most a second
// for the answer, closes the connection and forgets the handle. Harmless on a handle that never
// opened; never changes the last error. Returns 0.
int ftp_quitA(int handle);

#ifdef __cplusplus
}
#endif
