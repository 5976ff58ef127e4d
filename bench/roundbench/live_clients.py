"""Live page clients for the bench: many WebSockets on the program's live page, each
update timestamped on arrival. Run as

    python3 -m roundbench.live_clients PORT CLIENTS OUT [--processes N] [--addresses N]

It connects CLIENTS WebSockets to ws://127.0.0.1:PORT/live, spread over N processes (so
that no client's timestamp waits for another's turn at the interpreter lock for long) and
over loopback source addresses 127.0.0.2 onwards, by default one a client as a field's
phones have (the server bounds the connections and requests from one address), prints "ready N" once all are connected (N those that are), then writes
one line per update received: arrival time (time.time()), client number, the time shown
("mm:ss") and the status. Ends on SIGTERM, closing every connection. Only loopback
addresses are ever used."""

import argparse
import asyncio
import base64
import json
import multiprocessing
import os
import signal
import struct
import sys
import time

CONNECT_TIMEOUT_S = 10


async def client(number, port, address, out, connected):
    try:
        reader, writer = await asyncio.wait_for(
            asyncio.open_connection("127.0.0.1", port, local_addr=(address, 0)),
            CONNECT_TIMEOUT_S)
    except (OSError, asyncio.TimeoutError):
        connected.append(False)
        return
    key = base64.b64encode(os.urandom(16)).decode()
    writer.write(("GET /live HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\n"
                  "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                  "Sec-WebSocket-Version: 13\r\n\r\n" % (port, key)).encode())
    try:
        head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), CONNECT_TIMEOUT_S)
    except (OSError, asyncio.TimeoutError, asyncio.IncompleteReadError):
        connected.append(False)
        return
    connected.append(head.startswith(b"HTTP/1.1 101"))
    if not connected[-1]:
        return
    try:
        while True:
            first, second = await reader.readexactly(2)
            arrival = time.time()
            length = second & 0x7F
            if length == 126:
                (length,) = struct.unpack("!H", await reader.readexactly(2))
            elif length == 127:
                (length,) = struct.unpack("!Q", await reader.readexactly(8))
            payload = await reader.readexactly(length)
            opcode = first & 0x0F
            if opcode == 8:  # close
                break
            message = json.loads(payload) if opcode == 1 else {}
            if "current" in message:  # a display state; the results are passed over
                state = message["current"]
                out.write("%.6f %d %s %s\n" % (arrival, number, state["timeLeft"],
                                               state["status"]))
    except (OSError, asyncio.IncompleteReadError):
        pass
    finally:
        writer.close()


def loopback_address(index):
    """The index-th of the loopback addresses 127.0.0.2 onwards, 250 to each third byte."""
    return "127.0.%d.%d" % (index // 250, 2 + index % 250)


async def swarm(numbers, port, addresses, out_path, ready):
    connected = []
    with open(out_path, "w") as out:
        tasks = [asyncio.ensure_future(
            client(n, port, loopback_address(n % addresses), out, connected))
            for n in numbers]
        while len(connected) < len(numbers):
            await asyncio.sleep(0.05)
        ready.put(sum(connected))
        stop = asyncio.Event()
        asyncio.get_running_loop().add_signal_handler(signal.SIGTERM, stop.set)
        await stop.wait()
        for task in tasks:
            task.cancel()
        await asyncio.gather(*tasks, return_exceptions=True)


def worker(numbers, port, addresses, out_path, ready):
    asyncio.run(swarm(numbers, port, addresses, out_path, ready))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("port", type=int)
    parser.add_argument("clients", type=int)
    parser.add_argument("out")
    parser.add_argument("--processes", type=int, default=4)
    parser.add_argument("--addresses", type=int, help="default: one a client")
    args = parser.parse_args()
    args.addresses = args.addresses or args.clients
    if not 1 <= args.addresses <= 25000:
        parser.error("--addresses must be 1 to 25000")
    ready = multiprocessing.Queue()
    workers = []
    for p in range(args.processes):
        numbers = list(range(p, args.clients, args.processes))
        worker_process = multiprocessing.Process(
            target=worker, args=(numbers, args.port, args.addresses,
                                 "%s.%d" % (args.out, p), ready))
        worker_process.start()
        workers.append(worker_process)

    def stop(*_):
        for w in workers:
            if w.is_alive():
                os.kill(w.pid, signal.SIGTERM)

    signal.signal(signal.SIGTERM, stop)
    total = sum(ready.get() for _ in workers)
    print("ready %d" % total, flush=True)
    for w in workers:
        w.join()
    # One file, in arrival order.
    lines = []
    for p in range(args.processes):
        part = "%s.%d" % (args.out, p)
        with open(part) as f:
            lines += f.readlines()
        os.remove(part)
    lines.sort()
    with open(args.out, "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    sys.exit(main())
