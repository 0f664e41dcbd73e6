# A real FTP server on loopback for the tests and the benchmark: serves the folder given as the
# first argument on a free port, which it prints on its first line, then runs until killed.
# Users: "rvt"/"rvt" may write; "viewer"/"viewer" may only read (stores are refused with 550).
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

logging.basicConfig(level=logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user("rvt", "rvt", sys.argv[1], perm="elradfmw")
authorizer.add_user("viewer", "viewer", sys.argv[1], perm="elr")

class Handler(FTPHandler):
    pass

Handler.authorizer = authorizer
Handler.auth_failed_timeout = 0
# Longer than one line, so the greeting arrives as a multi-line reply.
Handler.banner = "Tessary test server on loopback; " * 3
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)
server.serve_forever()
