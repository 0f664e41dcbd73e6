#!/usr/bin/python3
"""A BOOTP client for the tests, run inside the client namespace.

Sends the requests described in a JSON file (or a burst of distinct ones) from the client's veth
and sniffs what comes back on it. Prints one JSON line per frame received from the server, or with
--burst a count of the requests answered. Runs under Debian's /usr/bin/python3 with scapy.
"""
import argparse
import json
import socket
import struct
import sys
import threading
import time

from scapy.all import AsyncSniffer, Ether, IP, UDP, Raw, conf, get_if_hwaddr  # noqa: E402

COOKIE = bytes([99, 130, 83, 99])
SO_RCVBUFFORCE = 33


def mac_bytes(text):
    return bytes(int(part, 16) for part in text.split(":"))


def bootp_message(r):
    """A BOOTP message of r['size'] bytes from the fields given in r."""
    chaddr = mac_bytes(r.get("chaddr", "02:5a:3c:00:00:01")).ljust(16, b"\0")
    head = struct.pack(
        "!BBBBIHH4s4s4s4s16s64s128s",
        r.get("op", 1), r.get("htype", 1), r.get("hlen", 6), r.get("hops", 0),
        r.get("xid", 0x1234), r.get("secs", 0), r.get("flags", 0),
        socket.inet_aton(r.get("ciaddr", "0.0.0.0")), socket.inet_aton("0.0.0.0"),
        socket.inet_aton("0.0.0.0"), socket.inet_aton(r.get("giaddr", "0.0.0.0")),
        chaddr, r.get("sname", "").encode(), r.get("file", "").encode())
    vendor = COOKIE if r.get("cookie", True) else bytes(4)
    if r.get("opt57") is not None:
        vendor += bytes([57, 2]) + struct.pack("!H", r["opt57"])
    vendor += bytes([255])
    message = head + vendor
    size = r.get("size", 300)
    return message[:size].ljust(size, b"\0")


def frame(r, iface_mac):
    relayed = r.get("giaddr", "0.0.0.0") != "0.0.0.0"
    src = r.get("src", r["giaddr"] if relayed else "0.0.0.0")
    sport = 67 if relayed else 68
    return (Ether(src=iface_mac, dst="ff:ff:ff:ff:ff:ff") /
            IP(src=src, dst=r.get("dst", "255.255.255.255")) /
            UDP(sport=sport, dport=67) / Raw(bootp_message(r)))


def burst_requests(count):
    return [{"chaddr": "02:5a:3c:%02x:%02x:%02x" % (i >> 16 & 255, i >> 8 & 255, i & 255),
             "xid": 0x70000000 + i} for i in range(count)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--iface", required=True)
    parser.add_argument("--requests", help="JSON file with a list of requests")
    parser.add_argument("--burst", type=int, default=0, help="send this many distinct requests")
    parser.add_argument("--expect", type=int, default=0, help="stop after this many replies")
    parser.add_argument("--timeout", type=float, default=10.0)
    args = parser.parse_args()

    conf.verb = 0
    mac = get_if_hwaddr(args.iface)
    requests = burst_requests(args.burst) if args.burst else json.load(open(args.requests))
    frames = [frame(r, mac) for r in requests]

    replies = []
    xids = set()
    done = threading.Event()
    ready = threading.Event()

    def keep(pkt):
        if Ether not in pkt or pkt[Ether].src == mac or UDP not in pkt:
            return
        payload = bytes(pkt[UDP].payload)
        replies.append((float(pkt.time), pkt, payload))
        if len(payload) >= 8:
            xids.add(payload[4:8])
        if args.expect and len(xids if args.burst else replies) >= args.expect:
            done.set()

    # A burst of replies must not overflow the capture socket before Python reads it.
    listen = conf.L2listen(iface=args.iface)
    listen.ins.setsockopt(socket.SOL_SOCKET, SO_RCVBUFFORCE, 32 << 20)
    sniffer = AsyncSniffer(opened_socket=listen, prn=keep, store=False,
                           started_callback=ready.set)
    sniffer.start()
    ready.wait(5)
    # The frames leave back to back from a plain packet socket, so the burst is a burst.
    raw = [bytes(f) for f in frames]
    out = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
    out.bind((args.iface, 0))
    for f in raw:
        out.send(f)
    done.wait(args.timeout) if args.expect else time.sleep(args.timeout)
    sniffer.stop()

    if args.burst:
        print(json.dumps({"sent": len(frames), "replies": len(xids)}))
        return 0
    for _, pkt, payload in replies:
        print(json.dumps({"eth_dst": pkt[Ether].dst, "ip_src": pkt[IP].src, "ip_dst": pkt[IP].dst,
                          "sport": pkt[UDP].sport, "dport": pkt[UDP].dport,
                          "payload": payload.hex()}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
