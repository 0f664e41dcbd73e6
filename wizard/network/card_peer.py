#!/usr/bin/python3
"""An unconfigured Management Card for the wizard's tests, run inside the client namespace.

The card's hardware address becomes the interface's own, so that the wizard's ARP entry, its ping
and its FTP session reach it. It broadcasts a BOOTREQUEST every second until a reply comes, takes
the reply's address (and mask), puts it on its interface (the kernel then answers ICMP echo) and
serves FTP on it with the default login, keeping uploads in --root. Further hardware addresses
(--also) only broadcast and record their replies: cards of the maker that share the wire, or other
makers' devices that the wizard must ignore. --relay makes one of them come through a relay agent
(the client side's own address as giaddr). --also-after holds the --also addresses back for that
many seconds: cards that are found later; --also-when holds them back until the test creates that
file: cards found at the moment the test picks. --other-server makes one of them ask for another BOOTP
server by name, so the wizard's reply to it fails. Prints one JSON line per event and runs until
killed or --timeout seconds.
"""
import argparse
import json
import os
import socket
import struct
import subprocess
import sys
import threading
import time

from scapy.all import AsyncSniffer, Ether, IP, UDP, Raw, conf  # noqa: E402

COOKIE = bytes([99, 130, 83, 99])


def say(**event):
    print(json.dumps(event), flush=True)


def mac_bytes(text):
    return bytes(int(part, 16) for part in text.split(":"))


def request(mac, xid, giaddr, sname=b""):
    head = struct.pack("!BBBBIHH4s4s4s4s16s64s128s", 1, 1, 6, 0, xid, 0, 0, bytes(4), bytes(4),
                       bytes(4), socket.inet_aton(giaddr), mac_bytes(mac).ljust(16, b"\0"), sname, b"")
    return (head + COOKIE + bytes([255])).ljust(300, b"\0")


def options(payload):
    found, at = {}, 240
    while at < len(payload) and payload[at] != 255:
        if payload[at] == 0:
            at += 1
            continue
        tag, size = payload[at], payload[at + 1]
        found[tag] = payload[at + 2:at + 2 + size]
        at += 2 + size
    return found


def serve_ftp(root, writable):
    """The card's FTP server listens on every address it has, from the start, as a card's does."""
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    authorizer = DummyAuthorizer()
    authorizer.add_user("rvt", "rvt", root, perm="elradfmw" if writable else "elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    server = FTPServer(("0.0.0.0", 21), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--iface", required=True)
    parser.add_argument("--card", required=True, help="hardware address of the card, aa:bb:...")
    parser.add_argument("--also", default="", help="more hardware addresses, comma-separated")
    parser.add_argument("--relay", default="", help="hardware address that comes through a relay")
    parser.add_argument("--relay-address", default="10.77.0.2")
    parser.add_argument("--also-after", type=float, default=0, help="seconds before the --also cards start")
    parser.add_argument("--also-when", default="", help="a file whose creation starts the --also cards")
    parser.add_argument("--other-server", default="", help="hardware address that asks for another server")
    parser.add_argument("--root", required=True)
    parser.add_argument("--refuse-uploads", action="store_true", help="the FTP login may not store files")
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()

    conf.verb = 0
    subprocess.run(["/usr/sbin/ip", "link", "set", "dev", args.iface, "address", args.card], check=True)
    macs = [args.card] + [m for m in args.also.split(",") if m]
    xids = {mac: 0x5a000000 + i for i, mac in enumerate(macs)}
    by_xid = {xid: mac for mac, xid in xids.items()}
    answered = set()
    lock = threading.Lock()

    def keep(pkt):
        if UDP not in pkt or IP not in pkt:
            return
        payload = bytes(pkt[UDP].payload)
        if len(payload) < 300 or payload[0] != 2:
            return
        xid = struct.unpack("!I", payload[4:8])[0]
        mac = by_xid.get(xid)
        if mac is None:
            return
        found = options(payload)
        event = {"reply": mac, "yiaddr": socket.inet_ntoa(payload[16:20]),
                 "siaddr": socket.inet_ntoa(payload[20:24]), "giaddr": socket.inet_ntoa(payload[24:28]),
                 "mask": socket.inet_ntoa(found.get(1, bytes(4))),
                 "router": socket.inet_ntoa(found.get(3, bytes(4))),
                 "ip_dst": pkt[IP].dst, "dport": pkt[UDP].dport, "eth_dst": pkt[Ether].dst,
                 "file": payload[108:118].decode("latin-1"), "length": len(payload)}
        with lock:
            first = mac not in answered
            answered.add(mac)
        say(**event)
        if mac == args.card and first:
            prefix = sum(bin(b).count("1") for b in found.get(1, bytes(4))) or 32
            subprocess.run(["/usr/sbin/ip", "addr", "add", "%s/%d" % (event["yiaddr"], prefix), "dev",
                            args.iface], check=False)
            say(assigned=event["yiaddr"])

    serve_ftp(args.root, not args.refuse_uploads)
    ready = threading.Event()
    sniffer = AsyncSniffer(iface=args.iface, prn=keep, store=False, started_callback=ready.set)
    sniffer.start()
    ready.wait(5)
    out = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
    out.bind((args.iface, 0))
    own = mac_bytes(args.card)
    say(started=args.card)
    start = time.time()
    end = start + args.timeout
    while time.time() < end:
        for mac in macs:
            with lock:
                if mac in answered:
                    continue
            if mac != args.card and (time.time() < start + args.also_after or
                                     (args.also_when and not os.path.exists(args.also_when))):
                continue
            relayed = mac == args.relay
            giaddr = args.relay_address if relayed else "0.0.0.0"
            frame = (Ether(src=own, dst="ff:ff:ff:ff:ff:ff") /
                     IP(src=giaddr, dst="255.255.255.255") /
                     UDP(sport=67 if relayed else 68, dport=67) /
                     Raw(request(mac, xids[mac], giaddr, b"elsewhere" if mac == args.other_server else b"")))
            out.send(bytes(frame))
        time.sleep(1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
