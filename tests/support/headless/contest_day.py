"""The contest day as the end-to-end checks see it from outside the program: the contest
store read and written with python3's sqlite3 module, and the day's phases on the wall
clock for task A10 with the shortest preparation and the default gap.

  python3 -m headless.contest_day begin STORE PHASE      a day begun so that PHASE runs
                                                          now; prints its start (s)
  python3 -m headless.contest_day store STORE START FROM checks the progress and the log
  python3 -m headless.contest_day display SERIAL START FROM UNTIL
                                                          checks the display messages
"""

import math
import sqlite3
import sys
import time

from headless import serial_line

# Group A of round 1 flies A10 with the shortest preparation (300 s, its last 105 s the
# test window and the no-fly period); 120 s of gap after its landing window, then group B.
PHASES = [  # (name in the store, start, end), seconds from the preparation's start
    ("preparation", 0, 195),
    ("test_window", 195, 240),
    ("no_fly", 240, 300),
    ("working_time", 300, 900),
    ("landing_window", 900, 930),
    ("gap", 930, 1050),
]
# Where in each phase the check starts: far enough from its end for two starts of the
# program and a few seconds of display in the same phase.
INTO_PHASE = 4


def phase(name):
    return next(p for p in PHASES if p[0] == name)


def phase_at(elapsed):
    return next((p for p in PHASES if p[1] <= elapsed < p[2]), None)


def begin(store, name):
    """The progress row of a day whose group A began its preparation so that the phase
    named runs now, as a program stopped right after recording it would leave it."""
    start = time.time() - phase(name)[1] - INTO_PHASE
    with sqlite3.connect(store) as db:
        db.execute("INSERT INTO progress (round, group_name, phase, started_at_ms)"
                   " VALUES (1, 'A', 'preparation', ?)", (int(start * 1000),))
    print("%.3f" % start)


def check_store(store, start, since):
    """The progress is there from the day's start on, in order, every row in its place and
    every phase begun before `since` with its row; the signal log holds the display texts of the run since `since`, a new one each
    second and none missing between the first and the last (the last second before the
    kill may not have been flushed)."""
    with sqlite3.connect("file:%s?mode=ro" % store, uri=True) as db:
        rows = db.execute("SELECT round, group_name, phase, started_at_ms FROM progress"
                          " ORDER BY id").fetchall()
        shown = db.execute("SELECT at_ms, text FROM signal_log WHERE kind = 'display'"
                           " AND at_ms >= ? ORDER BY id", (int(since * 1000),)).fetchall()
    problems = []
    if not rows or rows[0][:3] != (1, "A", "preparation"):
        problems.append("the day's first progress row is gone: %r" % rows[:1])
    # Resumed in group A's round, every phase of it begun by then has its row, once: the
    # resume writes those the stopped program did not. (Resumed in the gap, the program
    # takes no round up and writes none for the one that ended while it was stopped.)
    group_a = [r[2] for r in rows if r[:2] == (1, "A")]
    in_round = since - start < phase("gap")[1]
    for name, begins, _ in PHASES:
        if in_round and name != "gap" and begins <= since - start and group_a.count(name) != 1:
            problems.append("group A's %s has %d progress rows, where it began %.1f s before"
                            " the resume" % (name, group_a.count(name), since - start - begins))
    for round_, group, name, at_ms in rows:
        placed = [p for p in PHASES if p[0] == name]
        expected = start + placed[0][1] if placed else None
        if (round_, group) == (1, "A") and (expected is None or abs(at_ms / 1000 - expected) > 1.0):
            problems.append("progress row %r is not at its phase's start (%.3f)" % (
                (round_, group, name, at_ms), expected or 0))
    if [r[3] for r in rows] != sorted(r[3] for r in rows):
        problems.append("progress rows out of order")
    if len(shown) < 2:
        problems.append("the signal log has %d display messages since the start" % len(shown))
    # One text a second, each a new one; the resume's own text may come between two.
    for (at0, text0), (at1, text1) in zip(shown, shown[1:]):
        if text1 == text0 or at1 - at0 > 1500:
            problems.append("the signal log's display texts are not one a second: %r, %r" % (
                (at0, text0), (at1, text1)))
    return problems, rows, shown


def check_display(recording, start, since, until):
    """Every display message that arrived from `since` to `until` shows the time left of
    the phase the day is in by the wall clock, at most a second behind it (the program
    reads the wall clock to the whole second) and never ahead, and each second once."""
    received = [(t, m) for t, m in serial_line.messages(recording) if since <= t <= until]
    problems = []
    values = []
    lags = []
    for index, (arrival, message) in enumerate(received):
        text = serial_line.display_text(message)
        elapsed = arrival - start
        placed = phase_at(elapsed)
        if text is None or placed is None:
            problems.append("%r at %.2f s is no display message of a phase" % (message, elapsed))
            continue
        shown = int(text[:2]) * 60 + int(text[2:])
        left = placed[2] - elapsed
        values.append(shown)
        if index > 0:
            lags.append(shown - left)
        # The first message is the resume's own, shown at once, between two seconds.
        low, high = (math.ceil(left - 0.15), math.ceil(left + 1.15)) if index == 0 else (
            left - 0.15, left + 1.15)
        if not low <= shown <= high:
            problems.append("%s at %.2f s into the day (%s, %.2f s left)" % (
                text, elapsed, placed[0], left))
    steps = [a - b for a, b in zip(values, values[1:])]
    if len(values) < 3 or any(step != 1 for step in steps):
        problems.append("the seconds shown are not one each, in order: %r" % values)
    return problems, values, lags


def main(argv):
    if len(argv) == 3 and argv[0] == "begin":
        begin(argv[1], argv[2])
        return 0
    if len(argv) == 4 and argv[0] == "store":
        problems, rows, shown = check_store(argv[1], float(argv[2]), float(argv[3]))
        detail = "%d progress rows, %d display messages logged" % (len(rows), len(shown))
    elif len(argv) == 5 and argv[0] == "display":
        problems, values, lags = check_display(argv[1], float(argv[2]), float(argv[3]),
                                               float(argv[4]))
        detail = "seconds shown %r, behind the wall clock by %s s" % (
            values, "%.3f to %.3f" % (min(lags), max(lags)) if lags else "?")
    else:
        sys.exit(__doc__)
    for problem in problems:
        print("FAIL:", problem)
    if not problems:
        print("PASS:", detail)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
