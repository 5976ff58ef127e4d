"""Checks the display messages a round of the real program sent after START.

  python3 -m headless.display_check RECORDING START_AT WORKING_READ
                                     [--through FROM UNTIL]

RECORDING is the serial line's recording (headless.serial_line), START_AT the wall time
taken just before START was pressed, WORKING_READ how many messages of the working time
to read (its first text, then the seconds counting down). The messages from START on
must be the preparation's seconds and those of the working time, each once and in order
(headless.schedule). With --through, something stood in the round's way from FROM to
UNTIL (a message box held open, the sound server away), and the display must have gone
on getting a message each second through it. Prints PASS and the lag of the messages after their second, or FAIL and both lists.
"""

import argparse
import math
import sys

from . import schedule, serial_line
from .figures import percentile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("recording")
    parser.add_argument("start_at", type=float)
    parser.add_argument("working_read", type=int)
    parser.add_argument("--through", nargs=2, type=float, metavar=("FROM", "UNTIL"))
    args = parser.parse_args()

    # The working time's first text is due with the preparation's end, so reading N of
    # its messages is measuring its first N - 1 seconds.
    due, _, _ = schedule.round_events(math.floor(args.start_at), args.working_read - 1)
    expected = [b"A%s\r" % e.what.encode() for e in due]
    received = [(t, m) for t, m in serial_line.messages(args.recording) if t >= args.start_at]
    got = [m for _, m in received][: len(expected)]
    shown = lambda message: message.decode("ascii", "replace").strip()
    if got != expected:
        opened = ""
        if args.through:
            opened = " (through %.1f s to %.1f s)" % tuple(
                t - args.start_at for t in args.through)
        print("FAIL: display messages after START differ" + opened)
        print("  expected:", [shown(m) for m in expected])
        print("  received:", ["%s@%.1f" % (shown(m), t - args.start_at) for t, m in received])
        return 1

    if args.through:
        opened_at, answered_at = args.through
        under = [m for t, m in received if opened_at < t < answered_at]
        if len(under) < int(answered_at - opened_at):
            print("FAIL: %d display messages in the %.1f s it went through"
                  % (len(under), answered_at - opened_at))
            return 1
        print("PASS: %d display messages in order, %d of them in the %.1f s it went through"
              % (len(expected), len(under), answered_at - opened_at))
        return 0

    # The countdown follows the wall clock in whole seconds, so each message is due at
    # a whole second; the working time's first text comes with the preparation's end.
    lags_ms = [(t - math.floor(t)) * 1000 for t, _ in received[: len(expected)]]
    print("PASS: %d display messages, each second once and in order" % len(expected))
    print("lag after the second boundary: p50 %.1f ms, p99 %.1f ms, max %.1f ms"
          % (percentile(lags_ms, 50), percentile(lags_ms, 99), max(lags_ms)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
