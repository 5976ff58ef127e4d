"""The far end of the program's serial line: one recorder, and the readers of its file.

  python3 -m headless.serial_line record PTY OUT
      writes one line per read from PTY to OUT: its arrival time (CLOCK_REALTIME,
      time.time(), the clock the round's countdown follows) and the bytes in hex. Every
      byte is kept as it came, so a check may read the raw bytes, and a display message
      is timed by the read that brought its carriage return.
  python3 -m headless.serial_line hex OUT
      prints every byte recorded so far in hex, as one word.
"""

import os
import sys
import termios
import time
import tty


def record(pty_path, out_path):
    fd = os.open(pty_path, os.O_RDONLY | os.O_NOCTTY)
    tty.setraw(fd, termios.TCSANOW)
    with open(out_path, "w", buffering=1) as out:
        while True:
            chunk = os.read(fd, 64)
            now = time.time()
            if not chunk:
                break
            out.write("%.6f %s\n" % (now, chunk.hex()))


def reads(path):
    """(arrival, bytes) of every read, in order; none when nothing was recorded yet."""
    try:
        with open(path) as f:
            rows = [line.split() for line in f]
    except FileNotFoundError:
        return []
    return [(float(row[0]), bytes.fromhex(row[1])) for row in rows if len(row) == 2]


def messages(path):
    """(arrival, bytes) per message: everything up to and including each carriage
    return, timed by the read that brought the carriage return. Bytes after the last
    one are not a message yet."""
    found = []
    pending = b""
    for arrival, chunk in reads(path):
        pending += chunk
        while b"\r" in pending:
            message, pending = pending.split(b"\r", 1)
            found.append((arrival, message + b"\r"))
    return found


def display_text(message):
    """The four digits of a display message ("A" mmss CR), or None for anything else."""
    if (len(message) == 6 and message[:1] == b"A" and message[5:] == b"\r"
            and message[1:5].isdigit()):
        return message[1:5].decode()
    return None


def print_hex(path):
    print("".join(chunk.hex() for _, chunk in reads(path)))


if __name__ == "__main__":
    commands = {"record": (record, 2), "hex": (print_hex, 1)}
    command, arity = commands.get(sys.argv[1] if len(sys.argv) > 1 else "", (None, 0))
    if command is None or len(sys.argv) != 2 + arity:
        sys.exit(__doc__)
    command(*sys.argv[2:])
