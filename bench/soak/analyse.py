#!/usr/bin/env python3
"""Analyses the logs of a soak run (bench/soak.sh); works on the logs of a run cut short.

Usage: analyse.py <soak output folder>

Splits the display messages into rounds by their working time (each working time
starts with the message "1000"; its round started 30 s before), compares each round
with the messages and cues a default round must produce (headless.schedule), and
reports missing and doubled seconds, message lag, sound onsets per round, how the
rounds drift against whole multiples of the first round's length, and CPU and memory
over time.
"""
import difflib
import math
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "support"))
from headless import schedule, serial_line  # noqa: E402
from headless.figures import percentile  # noqa: E402

ROUND_S = schedule.PREPARATION_S + schedule.WORKING_S + schedule.LANDING_S


def read_rows(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.split() for line in f if line.strip()]


def message_text(message):
    text = serial_line.display_text(message)
    return text if text is not None else "?" + message.hex()


def seconds_of(text):
    if len(text) == 4 and text.isdigit():
        return int(text[:2]) * 60 + int(text[2:])
    return None


def countdown_faults(messages):
    """Missing and doubled seconds between consecutive messages of one countdown."""
    missing = doubled = 0
    previous = None
    for _, text in messages:
        value = seconds_of(text)
        if value is not None and previous is not None:
            if value == previous:
                doubled += 1
            elif value < previous:
                missing += previous - value - 1
        previous = value
    return missing, doubled


def analyse_rounds(messages, onsets, last_time, start_pressed):
    working_starts = [t for t, text in messages if text == schedule.message_text(schedule.WORKING_S)]
    starts = [t - schedule.PREPARATION_S for t in working_starts]
    if not starts and start_pressed is not None:
        # Cut short in the first preparation: its first second dates the round.
        first = next((t for t, text in messages
                      if t >= start_pressed - 1 and text == schedule.message_text(
                          schedule.PREPARATION_S - 1)), None)
        if first is not None:
            starts = [first - 1]
            working_starts = [first - 1 + schedule.PREPARATION_S]
    rounds = []
    for k, start in enumerate(starts):
        # A round's last second (the end of landing) is the next round's first.
        until = starts[k + 1] + 0.5 if k + 1 < len(starts) else math.inf
        got = [(t, text) for t, text in messages if start + 0.5 <= t < until]
        start_second = math.floor(start)
        expected, sounds, _ = schedule.round_events(start_second)
        expected = [e for e in expected if e.due + 1 <= last_time]
        sounds = [s for s in sounds if s.due + 1 <= last_time]
        complete = bool(expected) and expected[-1].due == start_second + ROUND_S
        if not complete:
            # A message due in the last, unfinished second is not expected yet.
            last_due = expected[-1].due if expected else start
            got = [(t, text) for t, text in got if t < last_due + 1]
        matcher = difflib.SequenceMatcher(
            a=[e.what for e in expected], b=[text for _, text in got], autojunk=False)
        missing = extra = 0
        lags = []
        for op, a0, a1, b0, b1 in matcher.get_opcodes():
            if op == "equal":
                lags += [got[b0 + i][0] - expected[a0 + i].due for i in range(a1 - a0)]
            else:
                missing += a1 - a0
                extra += b1 - b0
        heard = [t for t, _ in onsets if start + 0.5 <= t < until]
        on_time = sum(1 for s in sounds if any(s.due <= t < s.due + 1 for t in heard))
        rounds.append(dict(start=start, working_start=working_starts[k], complete=complete,
                           expected=len(expected), received=len(got), missing=missing,
                           extra=extra, lags=lags, onsets=len(heard), cues=len(sounds),
                           cues_on_time=on_time))
    return rounds


def report_resources(samples, first_round_end, stretch_s=ROUND_S, stretch="round"):
    if not samples:
        print("resources: no samples")
        return
    times = [float(s[0]) for s in samples]
    cpu = [float(s[1]) for s in samples]
    rss = [int(s[2]) for s in samples]
    span_h = (times[-1] - times[0]) / 3600
    print("resources: %d samples over %.2f h" % (len(samples), span_h))
    if times[-1] > times[0]:
        print("  CPU: %.1f s in all, %.2f %% of one core on average"
              % (cpu[-1], 100 * (cpu[-1] - cpu[0]) / (times[-1] - times[0])))
    print("  RSS: first %d kB, max %d kB, last %d kB" % (rss[0], max(rss), rss[-1]))
    print("  threads: first %s, last %s; open fds: first %s, last %s"
          % (samples[0][3], samples[-1][3], samples[0][4], samples[-1][4]))
    steady = [(t, r, c) for t, r, c in zip(times, rss, cpu) if t >= first_round_end]
    if len(steady) >= 3:
        ts = [t for t, _, _ in steady]
        rs = [r for _, r, _ in steady]
        mean_t = statistics.fmean(ts)
        mean_r = statistics.fmean(rs)
        slope = (sum((t - mean_t) * (r - mean_r) for t, r in zip(ts, rs))
                 / sum((t - mean_t) ** 2 for t in ts))
        print("  RSS after the first %s: %d -> %d kB, trend %+.1f kB per hour"
              % (stretch, rs[0], rs[-1], slope * 3600))
        # CPU per round length, first and last full stretch after round 1.
        per_round = []
        for i in range(len(steady)):
            j = next((j for j in range(i, len(steady))
                      if steady[j][0] - steady[i][0] >= stretch_s), None)
            if j is None:
                break
            per_round.append(steady[j][2] - steady[i][2])
        if per_round:
            print("  CPU per %s length (%d s) after the first %s: first %.1f s, last %.1f s"
                  % (stretch, stretch_s, stretch, per_round[0], per_round[-1]))


def main():
    folder = sys.argv[1]
    messages = [(t, message_text(m))
                for t, m in serial_line.messages(os.path.join(folder, "serial.txt"))]
    onsets = [(float(r[0]), float(r[1])) for r in read_rows(os.path.join(folder, "onsets.txt"))]
    samples = read_rows(os.path.join(folder, "resources.txt"))
    last_time = max([t for t, _ in messages] + [float(s[0]) for s in samples] + [0])
    print("display messages: %d; sound onsets: %d" % (len(messages), len(onsets)))
    missing, doubled = countdown_faults(messages)
    odd = [text for _, text in messages if seconds_of(text) is None]
    print("across the whole log: %d missing seconds, %d doubled, %d malformed messages"
          % (missing, doubled, len(odd)))

    start_rows = read_rows(os.path.join(folder, "start.txt"))
    start_pressed = float(start_rows[0][0]) if start_rows else None
    rounds = analyse_rounds(messages, onsets, last_time, start_pressed)
    print("rounds: %d (%d complete)" % (len(rounds), sum(1 for r in rounds if r["complete"])))
    for k, r in enumerate(rounds, 1):
        drift = (r["working_start"] - rounds[0]["working_start"]) - (k - 1) * ROUND_S
        print("  round %2d%s: messages %d/%d, missing %d, extra %d; onsets %d, cues on time %d/%d;"
              " drift %+.3f s" % (k, "" if r["complete"] else " (partial)", r["received"],
                                  r["expected"], r["missing"], r["extra"], r["onsets"],
                                  r["cues_on_time"], r["cues"], drift))
    lags = [lag for r in rounds for lag in r["lags"]]
    if lags:
        lags_ms = [1000 * lag for lag in lags]
        print("message lag after its second: p50 %.1f ms, p99 %.1f ms, max %.1f ms"
              % (percentile(lags_ms, 50), percentile(lags_ms, 99), max(lags_ms)))
    if len(rounds) >= 2:
        lengths = [b["working_start"] - a["working_start"] for a, b in zip(rounds, rounds[1:])]
        print("round length: min %.3f s, max %.3f s (nominal %d s)"
              % (min(lengths), max(lengths), ROUND_S))
    first_round_end = rounds[0]["start"] + ROUND_S if rounds else math.inf
    report_resources(samples, first_round_end)


if __name__ == "__main__":
    main()
