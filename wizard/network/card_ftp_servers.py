# The cards of the remote-transfer tests: one real FTP server per "address:port:kind:folder"
# argument, all in this process, each keeping what is uploaded in its folder. Kinds: "card" takes
# rvt/rvt; "login" refuses every login; "store" logs in but refuses stores; "drop" drops the data
# connection once bytes arrive; "late" stores the file but sends its last reply (226, the store
# confirmed) 10 s after the data connection closed, within the client's 15 s time-out. Prints "ready" when every server listens, then runs until killed.
import logging
import socket
import struct
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

logging.basicConfig(level=logging.CRITICAL)


class DroppingDTP(DTPHandler):
    def handle_read_event(self):
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self._resp = ("426 Connection dropped; transfer aborted.", lambda *args, **kwargs: None)
        self.close()


class LateDTP(DTPHandler):
    LATE_SECONDS = 10

    def close(self):
        reply, self._resp = self._resp, None
        channel = self.cmd_channel
        DTPHandler.close(self)
        if reply:
            channel.ioloop.call_later(self.LATE_SECONDS, lambda: channel.connected and channel.respond(*reply))


def make_server(address, port, kind, folder):
    authorizer = DummyAuthorizer()
    password = "not-the-cards" if kind == "login" else "rvt"
    authorizer.add_user("rvt", password, folder, perm="elr" if kind == "store" else "elradfmw")
    handler = type("Handler_" + kind, (FTPHandler,), {})
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0
    if kind == "drop":
        handler.dtp_handler = DroppingDTP
    elif kind == "late":
        handler.dtp_handler = LateDTP
    return FTPServer((address, int(port)), handler)


# The servers share one event loop, which the first one runs.
servers = [make_server(*arg.split(":", 3)) for arg in sys.argv[1:]]
print("ready", flush=True)
servers[0].serve_forever()
