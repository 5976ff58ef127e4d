"""Hostile HTTP clients against the live page's server on a loopback port, bounded in
number and time: paths that climb out of the page, headers too large to hold, and a
crowd of connections from many loopback addresses, more than the server takes; and
thousands of WebSockets opened and ended one after another, every one of which must be
admitted, as pages that have gone leave room for the next. Every hostile one
must be refused (404, 431, or for the crowd beyond what the server holds 503 and closed),
and a plain GET of the page still served after.

    python3 hostile_clients.py PORT [--crowd N]

Prints what was refused and exits 1 when anything was served that should not have been,
or the page was not served after."""

import argparse
import resource
import selectors
import socket
import struct
import sys
import time

TRAVERSALS = [
    "/../../../../etc/passwd", "/%2e%2e/%2e%2e/%2e%2e/etc/passwd", "/live.js/../../../etc/passwd",
    "//etc/passwd", "/..%2f..%2f..%2fetc%2fshadow", "/:/veltaro/live/index.html",
    "/%00", "/live.css%00.js", "/proc/self/environ", "/.%2e/.%2e/etc/hostname",
]


def exchange(port, request, timeout=5.0):
    """Sends the request and returns everything received until the server closes or a
    whole answer with its body has come."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        try:
            s.sendall(request)
        except (BrokenPipeError, ConnectionResetError):
            pass
        received = b""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                chunk = s.recv(65536)
            except (ConnectionResetError, socket.timeout):
                break
            if not chunk:
                break
            received += chunk
            head, _, body = received.partition(b"\r\n\r\n")
            if _ and b"content-length:" in head.lower():
                length = int(head.lower().split(b"content-length:")[1].split(b"\r\n")[0])
                if len(body) >= length:
                    break
        return received


def get(port, path):
    return exchange(port, b"GET " + path.encode() + b" HTTP/1.1\r\nHost: x\r\n\r\n")


def websocket_cycles(port, count, addresses):
    """Opens the page's WebSocket `count` times one after another, from `addresses`
    loopback addresses in turn, and ends each as a browser may: a close frame, FIN or
    RST. Returns how many were not admitted (no 101 and first state)."""
    refused = 0
    for i in range(count):
        s = socket.socket()
        s.bind(("127.0.0.%d" % (2 + i % addresses), 0))
        s.settimeout(5.0)
        try:
            s.connect(("127.0.0.1", port))
            s.sendall(b"GET /live HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\n"
                      b"Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                      b"Sec-WebSocket-Version: 13\r\n\r\n" % port)
            received = b""
            while b"\r\n\r\n\x81" not in received:
                chunk = s.recv(65536)
                if not chunk:
                    break
                received += chunk
            if not received.startswith(b"HTTP/1.1 101") or b"\r\n\r\n\x81" not in received:
                refused += 1
            ending = i % 3
            if ending == 0:
                s.sendall(b"\x88\x80\x00\x00\x00\x00")  # a masked close frame
            elif ending == 2:
                s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        except OSError:
            refused += 1
        finally:
            s.close()
    return refused


def crowd(port, count, addresses):
    """Opens `count` connections at once from `addresses` loopback addresses and sorts
    them after a few seconds: refused (503 and closed), closed without a word, held."""
    sockets = []
    # In batches that the server's accept queue holds, each connected before the next.
    for first in range(0, count, 250):
        batch = []
        for i in range(first, min(count, first + 250)):
            s = socket.socket()
            s.setblocking(False)
            s.bind(("127.0.0.%d" % (2 + i % addresses), 0))
            try:
                s.connect(("127.0.0.1", port))
            except BlockingIOError:
                pass
            batch.append(s)
        connecting = selectors.DefaultSelector()
        for s in batch:
            connecting.register(s, selectors.EVENT_WRITE)
        waiting, deadline = len(batch), time.monotonic() + 3.0
        while waiting and time.monotonic() < deadline:
            for key, _ in connecting.select(0.2):
                connecting.unregister(key.fileobj)
                waiting -= 1
        connecting.close()
        sockets += batch
    refused, closed, received = 0, 0, {}
    deadline = time.monotonic() + 4.0
    pending = set(sockets)
    watched = selectors.DefaultSelector()
    for s in sockets:
        watched.register(s, selectors.EVENT_READ)
    while pending and time.monotonic() < deadline:
        for key, _ in watched.select(0.2):
            s = key.fileobj
            try:
                chunk = s.recv(4096)
            except (ConnectionResetError, OSError):
                chunk = b""
            if chunk:
                received[s] = received.get(s, b"") + chunk
                continue
            pending.discard(s)
            watched.unregister(s)
            if received.get(s, b"").startswith(b"HTTP/1.1 503"):
                refused += 1
            else:
                closed += 1
    held = len(pending)
    watched.close()
    for s in sockets:
        s.close()
    return refused, closed, held


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("--crowd", type=int, default=3000)
    arguments = parser.parse_args()
    port = arguments.port
    failures = []
    # One descriptor a connection: as many as the hard limit lets this process open.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = arguments.crowd + 64
    if hard != resource.RLIM_INFINITY and hard < wanted:
        wanted = hard
    if soft == resource.RLIM_INFINITY or soft < wanted:
        resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, hard))
    arguments.crowd = min(arguments.crowd, wanted - 64)

    for path in TRAVERSALS:
        answer = get(port, path)
        if not answer.startswith(b"HTTP/1.1 404") or b"root:" in answer:
            failures.append("%s answered %r" % (path, answer[:60]))

    for name, request in [
        ("a 1 MiB header", b"GET / HTTP/1.1\r\nX-Filler: " + b"a" * (1 << 20) + b"\r\n\r\n"),
        ("20000 header lines", b"GET / HTTP/1.1\r\n" + b"X: y\r\n" * 20000 + b"\r\n"),
    ]:
        answer = exchange(port, request)
        if not answer.startswith(b"HTTP/1.1 431"):
            failures.append("%s answered %r" % (name, answer[:60]))

    # Pages that came and went leave room: thousands, from one address and from many.
    for addresses in (1, 50):
        not_admitted = websocket_cycles(port, 1200, addresses)
        if not_admitted:
            failures.append("%d of 1200 WebSockets from %d addresses, one after another, were "
                            "not admitted" % (not_admitted, addresses))
    if websocket_cycles(port, 1, 1):
        failures.append("a WebSocket was not admitted after the cycles")

    refused, closed, held = crowd(port, arguments.crowd, 50)
    print("crowd of %d: %d refused with 503, %d closed, %d held"
          % (arguments.crowd, refused, closed, held))
    if held > 1000:
        failures.append("the server held %d connections at once" % held)
    # Every one the server does not hold is answered 503 and closed, none dropped unanswered.
    if closed or refused != arguments.crowd - held:
        failures.append("of %d not held, %d were answered 503 and %d closed without an answer"
                        % (arguments.crowd - held, refused, closed))

    if not get(port, "/").startswith(b"HTTP/1.1 200"):
        failures.append("the page was not served after the attack")

    if failures:
        print("FAIL: " + "; ".join(failures))
        sys.exit(1)
    print("hostile clients refused: %d traversals with 404, 2 huge heads with 431, %d of the crowd;"
          " 2400 WebSockets opened and ended one after another all admitted"
          % (len(TRAVERSALS), refused))


if __name__ == "__main__":
    main()
