"""The living day as the end-to-end check sees it from outside the program: the contest
store read with python3's sqlite3 module, and the serial line's display messages.

  python3 -m headless.living_day wait STORE HEADING NAME   waits (at most 30 s) for the
      signal log to hold the call-up HEADING with the name NAME after it; prints when
  python3 -m headless.living_day check STORE SERIAL REFLYER WITHDRAWN LATE
      checks the store's draw and edits, the call-up of round 1's group C and the
      display messages from it on
  python3 -m headless.living_day set-start STORE SERIAL AT_MS
      waits (at most 90 s) for the day's first preparation, then checks that the store
      kept the set start AT_MS, that the day began at it, set twice (by the director and
      again by the program started anew), and that the serial line counted down to it
"""

import sqlite3
import sys
import time

from headless import serial_line


def called(text):
    """What a call-up's part said: "call-up: Chiara Galli (not rendered: alert tone)" is
    "Chiara Galli"; None for a cue."""
    if not text.startswith("call-up: "):
        return None
    return text[len("call-up: "):].split(" (not rendered", 1)[0]


def log_after(store, heading):
    """The call-ups' parts logged after the last call-up of the heading, and when it
    sounded (s)."""
    with sqlite3.connect(store) as db:
        rows = [(at, called(text)) for at, text in
                db.execute("SELECT at_ms, text FROM signal_log WHERE kind = 'cue' ORDER BY id")]
        rows = [(at, text) for at, text in rows if text is not None]
    starts = [i for i, (_, text) in enumerate(rows) if text == heading]
    if not starts:
        return None, []
    first = starts[-1]
    return rows[first][0] / 1000.0, [text for _, text in rows[first + 1:]]


def wait(store, heading, name):
    for _ in range(300):
        at, after = log_after(store, heading)
        if at is not None and name in after[:6]:
            print("%.3f" % at)
            return 0
        time.sleep(0.1)
    print("no call-up %r with %r in the log" % (heading, name), file=sys.stderr)
    return 1


def pilot_number(db, name):
    row = db.execute("SELECT number FROM pilots WHERE name = ?", (name,)).fetchone()
    return row[0] if row else None


def check(store, serial, reflyer, withdrawn, late):
    problems = []
    with sqlite3.connect(store) as db:
        edits = [row[0] for row in db.execute("SELECT what FROM draw_edits ORDER BY id")]
        if len(edits) != 3 or not edits[0].startswith("volo ripetuto") or not edits[1].startswith("ritirato") \
                or not edits[2].startswith("iscritto in ritardo"):
            problems.append("the audit rows are not the three edits: %r" % edits)
        versions = db.execute("SELECT count(*) FROM draw_versions").fetchone()[0]
        if versions < 3:
            problems.append("%d draw versions kept, not one an edit" % versions)
        numbers = {name: pilot_number(db, name) for name in (reflyer, withdrawn, late)}
        group_c = db.execute(
            "SELECT d.pilot, d.reflyer FROM draw d JOIN draw_groups g ON g.round = d.round AND"
            " g.position = d.group_position WHERE g.round = 1 AND g.name = 'C' ORDER BY d.position").fetchall()
        if (numbers[reflyer], 1) not in group_c or any(p == numbers[withdrawn] for p, _ in group_c):
            problems.append("round 1's C is not drawn with the re-flyer and without the pilot withdrawn: %r"
                            % group_c)
        later = db.execute("SELECT round, pilot FROM draw WHERE round > 1").fetchall()
        if any(p == numbers[withdrawn] for _, p in later):
            problems.append("the pilot withdrawn still flies after round 1")
        for round_number in sorted({r for r, _ in later}):
            if (round_number, numbers[late]) not in later:
                problems.append("the late pilot does not fly round %d" % round_number)
    at, called = log_after(store, "Round 1, gruppo 3")
    names = called[:5]
    if reflyer not in names or withdrawn in called[:6]:
        problems.append("group C's call-up is %r: not with the re-flyer, or with the pilot withdrawn" % names)
    # The displays show group C's preparation counting down from its start, once a second.
    shown = [serial_line.display_text(m) for t, m in serial_line.messages(serial) if at is not None and t >= at]
    values = [int(text[:2]) * 60 + int(text[2:]) for text in shown if text is not None]
    # The group before may show a last second as C is called: C's count starts at its top.
    if values:
        values = values[values.index(max(values)):]
    if len(values) < 3 or values[0] < 60 or any(a - b != 1 for a, b in zip(values, values[1:])):
        problems.append("the serial line does not count group C's preparation down: %r" % values[:10])
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


def set_start(store, serial, at_ms):
    at_ms = int(at_ms)
    first = None
    for _ in range(900):
        with sqlite3.connect(store) as db:
            first = db.execute("SELECT round, group_name, started_at_ms FROM progress"
                               " WHERE phase = 'preparation' ORDER BY id LIMIT 1").fetchone()
        if first:
            break
        time.sleep(0.1)
    problems = []
    if first != (1, "A", at_ms):
        problems.append("the day's first preparation is %r, not round 1's A at %d" % (first, at_ms))
    with sqlite3.connect(store) as db:
        kept = db.execute("SELECT at_ms FROM day_start").fetchall()
        notices = [row[0] for row in db.execute(
            "SELECT text FROM signal_log WHERE kind = 'notice' AND text LIKE 'the day set to start by itself at %'")]
    if kept != [(at_ms,)]:
        problems.append("the store keeps the set start %r, not %d" % (kept, at_ms))
    if len(notices) != 2 or len(set(notices)) != 1:
        problems.append("the day was not set once, then again after the restart: %r" % notices)
    # The displays count the seconds down to the start, then show the preparation's top.
    shown = [serial_line.display_text(m) for _, m in serial_line.messages(serial)]
    values = [int(text[:2]) * 60 + int(text[2:]) for text in shown if text is not None]
    tops = [i for i in range(1, len(values)) if values[i - 1] == 1 and values[i] >= 60]
    if not tops or values[max(0, tops[0] - 5):tops[0]] != [5, 4, 3, 2, 1]:
        problems.append("the serial line does not count down to the start: %r" % values[-40:])
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


def main(argv):
    if len(argv) == 4 and argv[0] == "wait":
        return wait(argv[1], argv[2], argv[3])
    if len(argv) == 6 and argv[0] == "check":
        return check(*argv[1:])
    if len(argv) == 4 and argv[0] == "set-start":
        return set_start(*argv[1:])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
