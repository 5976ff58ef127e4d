#!/usr/bin/env python3
"""Analyses the logs of a contest-day soak (bench/soak.sh --contest); works on the logs of a
run cut short.

Usage: analyse_contest.py <soak output folder>

Reports the display messages' missing and doubled seconds (one message a second from the
day's start, each second of a phase one less than the one before; any of these, or a
malformed message, fails the soak: exit status 1), every call-up the
contest store logged and whether its sound was heard off the null sink's monitor, the
groups flown, the program's CPU and memory over time, and the contest store's growth on
the disk and the bytes written per hour.
"""
import os
import sqlite3
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "support"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from analyse import read_rows, report_resources  # noqa: E402
from headless import serial_line  # noqa: E402
from headless.figures import percentile  # noqa: E402

# A sound is heard when one starts on the monitor this soon after it was logged: the sound
# server's latency, and up to a second more for a day whose clock could not be set at a
# change of the wall clock's second (ContestDay).
HEARD_WITHIN_S = 1.5
# The store's growth and the bytes written are rates from this long after the start on,
# past the store's creation and the first call-up's renders.
SETTLED_S = 60
# Memory and CPU are compared from the end of the first group's round on (its call-ups
# rendered, every voice file decoded once).
FIRST_GROUP_S = 17 * 60


def seconds_faults(messages):
    """Seconds with no message, seconds with two, and steps within a phase that are not
    one second down, over the messages' arrival times and values."""
    missing = doubled = bad_steps = 0
    for (t0, v0), (t1, v1) in zip(messages, messages[1:]):
        gap = t1 - t0
        if gap > 1.5:
            missing += round(gap) - 1
        elif gap < 0.5:
            doubled += 1
        # A phase's seconds go down by one; a new phase (or the gap) starts higher.
        if v1 < v0 and v0 - v1 != 1:
            bad_steps += 1
        elif v1 == v0:
            bad_steps += 1
    return missing, doubled, bad_steps


def main():
    folder = sys.argv[1]
    start_rows = read_rows(os.path.join(folder, "start.txt"))
    started = float(start_rows[0][0]) if start_rows else 0.0
    messages = []
    odd = 0
    for t, m in serial_line.messages(os.path.join(folder, "serial.txt")):
        text = serial_line.display_text(m)
        if t < started + 0.5:
            continue
        if text is None:
            odd += 1
            continue
        messages.append((t, int(text[:2]) * 60 + int(text[2:])))
    hours = (messages[-1][0] - messages[0][0]) / 3600 if len(messages) > 1 else 0
    missing, doubled, bad_steps = seconds_faults(messages)
    print("display messages: %d over %.2f h; %d missing seconds, %d doubled, %d steps not one"
          " second down, %d malformed" % (len(messages), hours, missing, doubled, bad_steps, odd))
    display_faults = missing + doubled + bad_steps + odd
    if len(messages) > 1:
        lags = [1000 * ((t - messages[0][0]) % 1.0) for t, _ in messages]
        lags = [lag if lag < 500 else lag - 1000 for lag in lags]
        print("message arrival against the first one's second: p50 %.1f ms, p99 %.1f ms,"
              " max %.1f ms" % (percentile(lags, 50), percentile(lags, 99), max(lags)))

    onsets = [float(r[0]) for r in read_rows(os.path.join(folder, "onsets.txt"))]
    store = open(os.path.join(folder, "store.txt")).read().strip()
    with sqlite3.connect("file:%s?mode=ro" % store, uri=True) as db:
        cues = db.execute("SELECT at_ms, text FROM signal_log WHERE kind = 'cue'"
                          " ORDER BY id").fetchall()
        shown = db.execute("SELECT COUNT(*) FROM signal_log WHERE kind = 'display'").fetchone()[0]
        progress = db.execute("SELECT round, group_name, phase, started_at_ms FROM progress"
                              " ORDER BY id").fetchall()
    def heard_after(at):
        return next((t - at for t in onsets if at - 0.05 <= t <= at + HEARD_WITHIN_S), None)

    sounds = [(at / 1000, text, heard_after(at / 1000)) for at, text in cues]
    # Each call-up begins with its heading, "call-up: Round 2, gruppo 3".
    callups = [(at, text, delay) for at, text, delay in sounds
               if text.startswith("call-up: Round ")]
    unheard = [(at, text) for at, text, delay in callups if delay is None]
    delays = [1000 * delay for _, _, delay in sounds if delay is not None]
    groups = sorted({(r, g) for r, g, phase, _ in progress if phase == "preparation"})
    print("groups called to the field: %d (%s); call-ups logged %d, heard %d" % (
        len(groups), ", ".join("R%d %s" % g for g in groups), len(callups),
        len(callups) - len(unheard)))
    for at, text in unheard:
        print("  not heard: %s at %.3f" % (text, at))
    print("sounds logged %d, heard %d; sound onsets %d; display texts logged %d;"
          " progress rows %d" % (len(cues), len(delays), len(onsets), shown, len(progress)))
    if delays:
        print("  heard after the logged time: p50 %.0f ms, max %.0f ms"
              % (percentile(delays, 50), max(delays)))

    report_resources(read_rows(os.path.join(folder, "resources.txt")), started + FIRST_GROUP_S,
                     stretch_s=FIRST_GROUP_S, stretch="group")

    disk = [[float(x) for x in row] for row in read_rows(os.path.join(folder, "store-size.txt"))]
    settled = [row for row in disk if row[0] >= started + SETTLED_S]
    if len(settled) >= 2:
        first, last = settled[0], settled[-1]
        span_h = (last[0] - first[0]) / 3600
        rows_per_s = (len(cues) + shown) / (hours * 3600) if hours else 0
        written_per_s = (last[3] - first[3]) / (span_h * 3600)
        print("contest store at the end: %d bytes, write-ahead log %d bytes (max %d; SQLite"
              " folds it into the store every 1000 pages)" % (disk[-1][1], disk[-1][2],
                                                               max(row[2] for row in disk)))
        print("  from %d s after the start on, over %.2f h: %.1f MB per hour written by the"
              " program, %.0f bytes a logged row" % (SETTLED_S, span_h,
                                                      written_per_s * 3600 / 1e6,
                                                      written_per_s / rows_per_s
                                                      if rows_per_s else 0))
        # The log's file keeps its size once full; the store grows by what is folded in.
        folded = [row for row in disk if row[1] > disk[0][1]]
        if len(folded) >= 2 and folded[-1][0] > folded[0][0]:
            print("  the store's growth from its first fold on: %.0f kB per hour" % (
                (folded[-1][1] - folded[0][1]) / 1024 / ((folded[-1][0] - folded[0][0]) / 3600)))
        else:
            print("  the store's growth: nothing folded in from the write-ahead log yet")
    if display_faults:
        print("FAIL: the display messages are not one a second, each one second down")
    return 1 if display_faults else 0


if __name__ == "__main__":
    sys.exit(main())
