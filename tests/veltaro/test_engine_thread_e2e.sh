#!/usr/bin/env bash
# End to end: the user-interface thread held busy for 2 s during an F3K round, or during a
# contest day's first group, moves no serial message and no cue off its second. The real
# program under Xvfb with a pseudo-terminal as COM1 and a sound server of its own runs
# A10 (the F3K panel's task, or the sample contest's first round, imported through the
# contest panel and started by F5 on the contest console that opens with it) with a cue
# profile that calls a cue each second of the preparation; LD_PRELOAD
# (busy_window_preload.cpp) holds its user-interface thread busy on SIGUSR2, and logs
# when; the cues are heard on the sink's monitor, each read timed on arrival. Every
# second's message and cue must come on its second from the round's first message, those
# inside the busy 2 s included.
#
# Usage: test_engine_thread_e2e.sh <veltaro binary> <busy window preload library>
#            [round | day <contest CSV>]
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly PRELOAD=${2:?busy window preload library}
readonly MODE=${3:-round}
[[ $MODE == round || $MODE == day ]] || { echo "FAIL: no such mode: $MODE"; exit 1; }
readonly CSV=${4:-}
[[ $MODE == round || -f $CSV ]] || { echo "FAIL: no contest CSV at '$CSV'"; exit 1; }
readonly SECONDS_READ=7

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3 pulseaudio parec
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
[[ -f $PRELOAD ]] || { echo "FAIL: no preload library at $PRELOAD"; exit 1; }
session_begin
# The contest's store and the rendered names in the session's folder.
export XDG_DATA_HOME=$SESSION_DIR/data XDG_CACHE_HOME=$SESSION_DIR/cache
realtime_recorders
start_pulse_null_sink || fail "the sound server did not start"
# A cue at each of the first seconds of the preparation phase proper (195 s of A10's 5 min).
cat >"$SESSION_DIR/profile.ini" <<'PROFILE'
[preparation]
calls = 194 count_1, 193 count_2, 192 count_3, 191 count_4, 190 count_5, 189 count_6, 188 count_7, 187 count_8
PROFILE
export VELTARO_CUE_PROFILE=$SESSION_DIR/profile.ini VELTARO_TEST_LOG=$SESSION_DIR/moments.txt
# What the sink plays, each read with its arrival on the wall clock ("<seconds> <bytes so
# far>" per line of monitor.log).
# shellcheck disable=SC2086  # the priority prefix is a command and its arguments
${RECORDER_PRIORITY:-} parec -d null.monitor --raw --format=s16le --rate=44100 --channels=1 \
    --latency-msec=5 | ${RECORDER_PRIORITY:-} python3 -c '
import sys, time
raw = open(sys.argv[1], "wb"); log = open(sys.argv[2], "w"); total = 0
while chunk := sys.stdin.buffer.read1(65536):
    raw.write(chunk); raw.flush(); total += len(chunk)
    log.write("%.6f %d\n" % (time.time(), total)); log.flush()
' "$SESSION_DIR/monitor.raw" "$SESSION_DIR/monitor.log" &
session_track $!
export LD_PRELOAD=$PRELOAD
open_main_window_on_serial_line "$BINARY"
unset LD_PRELOAD
readonly main=$MAIN_WINDOW

if [[ $MODE == round ]]; then
    press "$main" fai
    sleep 0.3
    press "$main" task-choice
    sleep 0.5
    xdotool type A10
    xdotool key Return
    sleep 0.3
    press "$main" fai  # closes the panel again
    sleep 0.3
else
    import_contest_csv "$main" "$CSV"
    store=$XDG_DATA_HOME/veltaro/contests/$(basename "${CSV%.*}").veltaro
    wait_for 50 test -f "$store" || fail "no contest store after the import: $store"
    console=$(wait_for_window 100 --name "^Veltaro - console di gara$") ||
        fail "the contest console did not open with the contest"
    # As long as an operator takes to look, so that the day's clock has met a change of the
    # wall clock's second (ContestDay) when it starts.
    sleep 1.5
fi
START_AT=$(date +%s.%N)
readonly START_AT
if [[ $MODE == round ]]; then
    press "$main" start
else
    send_keys "$console" F5
fi
sleep 1.5
kill -USR2 "$VELTARO_PID"
sleep $((SECONDS_READ - 1))
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended during the round"

PYTHONPATH=$HEADLESS_SUPPORT_DIR python3 - "$SESSION_DIR/serial.txt" "$SESSION_DIR/moments.txt" \
    "$SESSION_DIR/monitor.raw" "$SESSION_DIR/monitor.log" \
    "$START_AT" "$SECONDS_READ" <<'PYTHON'
import sys
from headless import serial_line

import array
recording, moments_file, monitor_raw, monitor_log, start_at, seconds_read = sys.argv[1:7]
start_at, seconds_read = float(start_at), int(seconds_read)
# A message or a cue a little late for the recorder or the sound server is on its second;
# one held up by the busy thread is 0.5 s late or more.
LATE = 0.25
received = [(t, m) for t, m in serial_line.messages(recording) if t >= start_at]
moments = {}
with open(moments_file) as log:
    for line in log:
        what, at = line.split()
        moments.setdefault(what, []).append(float(at))
if not received or received[0][1] != b"A0315\r":
    sys.exit("FAIL: the round's first message is not A0315: %r" % received[:3])
if len(moments.get("busy", [])) != 1:
    sys.exit("FAIL: the user-interface thread was not held busy once: %r" % moments)
first = received[0][0]
busy, free = moments["busy"][0], moments["free"][0]
failed = []
due = [(first + k, b"A%04d\r" % (315 - k)) for k in range(seconds_read)]
for at, message in due:
    arrivals = [t for t, m in received if m == message]
    if len(arrivals) != 1 or not at - 0.05 <= arrivals[0] <= at + LATE:
        failed.append("%r due at +%.2f s came at %s" % (
            message, at - first, ["+%.3f" % (t - first) for t in arrivals]))
# A cue starts with the first loud sample after 100 ms of quiet. The monitor runs at
# the sink's rate without a break, so each read bounds the moments of the samples before
# it from above; the least delayed read of the second around a sample bounds it closest.
RATE = 44100
samples = array.array("h", open(monitor_raw, "rb").read())
reads = [(float(t), int(n) // 2) for t, n in (line.split() for line in open(monitor_log))]
def moment_of(index):
    return min(t - (end - index) / RATE for t, end in reads if abs(end - index) <= RATE)
cues, quiet = [], RATE
for index, value in enumerate(samples):
    if abs(value) < 1000:
        quiet += 1
        continue
    if quiet >= RATE // 10:
        cues.append(moment_of(index))
    quiet = 0
cues = [t for t in cues if t >= first - 0.05]
for k in range(1, seconds_read):
    if not any(first + k - 0.05 <= t <= first + k + LATE for t in cues):
        failed.append("no cue on second %d; cues at %s" % (
            k, ["+%.3f" % (t - first) for t in cues]))
held = [at for at, _ in due if busy <= at <= free]
if not held:
    failed.append("no second fell inside the busy time +%.2f..+%.2f s" % (
        busy - first, free - first))
if failed:
    print("FAIL: with the user-interface thread busy from +%.2f to +%.2f s:" % (
        busy - first, free - first))
    print("\n".join("  " + f for f in failed))
    sys.exit(1)
print("PASS: %d seconds and %d cues on their seconds, %d of them while the user-interface"
      " thread was busy for %.1f s" % (seconds_read, seconds_read - 1, len(held), free - busy))
PYTHON
