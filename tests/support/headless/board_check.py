"""Checks what the field board showed of a contest day, as read through the accessibility
bus (headless.accessible watch), against when the program started its group A's
preparations by the store (the start and a refly, each when the program saw its key).

  python3 -m headless.board_check READINGS STORE

READINGS holds "wall-time MM:SS" lines. Each reading belongs to the latest preparation
started before it (the sample contest's A10, its preparation as headless.contest_day has
it): it must show that preparation's time left by the wall clock, at most a
second behind it (the program counts whole seconds) and never ahead, each second once and
in order, at least MIN_SECONDS of them after each start; after the refly the time goes back
up. Prints PASS with what was seen, or FAIL and why.
"""

import sqlite3
import sys

from headless import contest_day

MIN_SECONDS = 4
# What the accessibility bus takes to bring a change across, and its reader's polling.
READ_SLACK = 0.3


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    readings = []
    with open(argv[0]) as lines:
        for line in lines:
            at, text = line.split()
            readings.append((float(at), int(text[:2]) * 60 + int(text[3:])))
    with sqlite3.connect("file:%s?mode=ro" % argv[1], uri=True) as db:
        starts = [ms / 1000 for (ms,) in db.execute(
            "SELECT started_at_ms FROM progress WHERE round = 1 AND group_name = 'A'"
            " AND phase = 'preparation' ORDER BY id")]
    problems = []
    if len(starts) != 2:
        problems.append("group A's preparation started %d times, not twice (start, refly)" % len(starts))
        starts = starts or [0.0]
    # The sample contest's group A flies A10 with the shortest preparation.
    length = contest_day.phase("preparation")[2]
    segments = [[] for _ in starts]
    for at, shown in readings:
        index = max((i for i, s in enumerate(starts) if s <= at), default=None)
        if index is None:
            continue
        left = length - (at - starts[index])
        # Just after a refly the old count may still be on its way across the bus.
        if index > 0 and at - starts[index] < READ_SLACK and not left - 0.15 <= shown <= left + 1.15:
            index -= 1
            left = length - (at - starts[index])
        segments[index].append(shown)
        if not left - 0.15 <= shown <= left + 1.15 + READ_SLACK:
            problems.append("%02d:%02d at %.2f s after start %d (%.2f s left)" % (
                shown // 60, shown % 60, at - starts[index], index, left))
    for index, shown in enumerate(segments):
        steps = [a - b for a, b in zip(shown, shown[1:])]
        if len(shown) < MIN_SECONDS or any(step != 1 for step in steps):
            problems.append("after start %d the seconds shown are not one each, in order: %r" % (
                index, shown))
    if len(segments) == 2 and segments[0] and segments[1] and segments[1][0] <= segments[0][-1]:
        problems.append("the refly did not take the time back up: %r then %r" % (
            segments[0][-1], segments[1][0]))
    for problem in problems:
        print("FAIL:", problem)
    if problems:
        print("  preparations started at %r, readings %r" % (starts, readings))
    else:
        print("PASS: %d s preparations, the board showed %r" % (length, segments))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
