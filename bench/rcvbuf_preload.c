// Preloaded into dnsmasq by the BOOTP benchmark: every IPv4 datagram socket it binds first gets the
// receive buffer named in TESSARY_BENCH_RCVBUF (bytes), the room Tarnwell asks for its own socket,
// so that both servers meet a burst with the same buffer. Without the variable it changes nothing.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/socket.h>

typedef int (*bind_fn)(int, const struct sockaddr*, socklen_t);

static void give_receive_buffer(int fd, const struct sockaddr* address) {
  const char* text = getenv("TESSARY_BENCH_RCVBUF");
  if (text == NULL || address == NULL || address->sa_family != AF_INET) return;
  int type = 0;
  socklen_t type_size = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &type_size) != 0 || type != SOCK_DGRAM) return;
  char* end = NULL;
  const long bytes = strtol(text, &end, 10);
  if (end == text || *end != '\0' || bytes <= 0 || bytes > (1L << 30)) return;
  const int value = (int)bytes;
  // As Tarnwell does: past the host's limit where allowed, else up to it.
  if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &value, sizeof value) != 0)
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &value, sizeof value);
}

int bind(int fd, const struct sockaddr* address, socklen_t size) {
  static bind_fn real_bind;
  if (real_bind == NULL) real_bind = (bind_fn)dlsym(RTLD_NEXT, "bind");
  if (real_bind == NULL) {
    errno = ENOSYS;
    return -1;
  }
  give_receive_buffer(fd, address);
  return real_bind(fd, address, size);
}
