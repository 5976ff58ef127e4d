#!/usr/bin/env python3
"""Checks the display messages of a default round's start, as record_serial_messages
wrote them ("<epoch seconds> <hex bytes>" a line): after START the display counts the
30-second preparation down to zero, shows the working time of ten minutes, then counts
it down. Every second must arrive once and in order.

  check_display_messages.py MESSAGES START_AT WORKING_SECONDS [UNDER_FROM UNDER_TO]

WORKING_SECONDS is how many messages of the working time to read. With UNDER_FROM and
UNDER_TO (epoch seconds), the display must also have gone on while something was in
the way then (a box held open, a sound server away): a message for each whole second.
Exit status 0 when all holds."""
import math
import sys


def message(minutes, seconds):
    return ("A%02d%02d\r" % (minutes, seconds)).encode().hex()


def shown(hex_message):
    return bytes.fromhex(hex_message).decode().strip()


def main(argv):
    path, start_at, working_read = argv[1], float(argv[2]), int(argv[3])
    under = (float(argv[4]), float(argv[5])) if len(argv) > 5 else None
    expected = [message(0, s) for s in range(29, -1, -1)]
    expected += [message(10, 0)] + [message(9, 59 - s) for s in range(working_read - 1)]
    lines = [line.split() for line in open(path)]
    received = [(float(t), m) for t, m in lines if float(t) >= start_at]
    got = [m for _, m in received][: len(expected)]
    if got != expected:
        print("FAIL: display messages after START differ")
        print("  expected:", [shown(m) for m in expected])
        print("  received:", ["%s@%.1f" % (shown(m), t - start_at) for t, m in received])
        return 1
    if under:
        during = [m for t, m in received if under[0] < t < under[1]]
        if len(during) < int(under[1] - under[0]):
            print("FAIL: %d display messages in the %.1f s from %.1f s on"
                  % (len(during), under[1] - under[0], under[0] - start_at))
            return 1
    # The countdown follows the wall clock in whole seconds, so each message is due at a
    # whole second; the working time's first text comes with the preparation's end.
    lags_ms = sorted((t - math.floor(t)) * 1000 for t, _ in received[: len(expected)])

    def percentile(p):
        return lags_ms[min(len(lags_ms) - 1, math.ceil(p / 100 * len(lags_ms)) - 1)]

    print("PASS: %d display messages, each second once and in order" % len(expected))
    print("lag after the second boundary: p50 %.1f ms, p99 %.1f ms, max %.1f ms"
          % (percentile(50), percentile(99), lags_ms[-1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
