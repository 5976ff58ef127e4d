#!/usr/bin/env bash
# End to end: the real program under Xvfb with two pseudo-terminal pairs, COM1 and COM2.
# Chooses COM2 for port 2 and the extended format in the DISPLAY panel, then task A10 in
# the F3K panel as an operator would (the buttons, the lists, the items typed into them),
# presses START, then STOP and RESET in the same place, and reads both lines: port 1's
# display messages, the preparation's first seconds counting down from 3:15, each second
# once and in order until STOP was seen (however late under load), then the classic ready
# time after RESET; port 2 the same seconds in the extended protocol, then the stopped
# time at STOP and the time of day at RESET.
#
# Usage: test_fai_round_e2e.sh <veltaro binary>
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly SECONDS_READ=4

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
session_begin
link_pseudo_terminals "$SESSION_DIR/ttyC" "$SESSION_DIR/ttyD" ||
    fail "socat did not create the second pair of pseudo-terminals"
record_serial_line "$SESSION_DIR/serial2.txt" "$SESSION_DIR/ttyD" ||
    fail "the second line's recorder did not start"
export VELTARO_COM2=$SESSION_DIR/ttyC
open_main_window_on_serial_line "$BINARY"
readonly main=$MAIN_WINDOW

# Picks an item of a list as the operator does: opens it, types the item's start, Return.
choose() {
    press "$main" "$1"
    sleep 0.5
    xdotool type "$2"
    xdotool key Return
    sleep 0.3
}

press "$main" display
sleep 0.3
choose second-port-choice 2
xdotool key Return  # the confirmation "La porta selezionata è la COM2"
sleep 0.3
choose second-format-choice ESTESO
press "$main" display  # closes the panel again
sleep 0.3
press "$main" fai
sleep 0.3
choose task-choice A10
press "$main" fai  # closes the panel again
sleep 0.3
START_AT=$(date +%s.%N)
readonly START_AT
press "$main" start
sleep $((SECONDS_READ - 1)).5
press "$main" start  # STOP has taken START's place
sleep 1             # more than a double-click interval, so the next press counts
RESET_AT=$(date +%s.%N)
readonly RESET_AT
press "$main" start  # RESET
sleep 1
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended during the round"

PYTHONPATH=$HEADLESS_SUPPORT_DIR python3 - "$SESSION_DIR/serial.txt" "$SESSION_DIR/serial2.txt" \
    "$START_AT" "$RESET_AT" "$SECONDS_READ" <<'PYTHON'
import sys
import time
from headless import serial_line

first, second = sys.argv[1], sys.argv[2]
start_at, reset_at, seconds_read = float(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])


def time_of_day(t):
    """The extended line of the time of day the program read just before the line took
    it at t (its clock reads whole seconds: that second or the one before)."""
    return [b"R00G00T%sDT\r" % time.strftime("%H%M", time.localtime(at)).encode()
            for at in (t, t - 1)]


# A10's preparation: 3:15 before the test window, counted down a second at a time until
# STOP. How many seconds that is follows from when the program saw the press, not from
# when it was sent (a loaded machine may take a second longer): port 2's stopped line is
# the program's answer to it. The press was sent SECONDS_READ - 0.5 s after START, so at
# least SECONDS_READ seconds show.
failed = False
received2 = [(t, m) for t, m in serial_line.messages(second) if t >= start_at]
stopped = next((i for i, (_, m) in enumerate(received2) if m.endswith(b"ST\r")), None)
if stopped is None or stopped < seconds_read:
    print("FAIL: port 2 shows no stopped time after %d seconds of the preparation" % seconds_read)
    print("  received:", ["%r@%.2f" % (m, t - start_at) for t, m in received2])
    sys.exit(1)
stop_seen = received2[stopped][0]
left = [300 + 15 - s for s in range(stopped)]
# No second shown after STOP was seen: the last one was due (a second after the one
# before, from the first, which came when START was seen) before the stopped line came.
first_shown = received2[0][0]
if first_shown + len(left) - 1 > stop_seen + 0.05:
    print("FAIL: %d seconds shown, but STOP was seen %.2f s after the first" % (
        len(left), stop_seen - first_shown))
    failed = True
for name, recording, expected, between_rounds in (
        ("port 1", first, [b"A%04d\r" % s for s in left] + [b"A0030\r"], False),
        ("port 2", second, [b"R00G00T%04dPT\r" % s for s in left]
         + [b"R00G00T%04dST\r" % left[-1]], True)):
    received = [(t, m) for t, m in serial_line.messages(recording) if t >= start_at]
    if between_rounds:
        # After RESET the time of day, and again should a minute begin before the end.
        after_round = received[len(expected):]
        if after_round and all(m in time_of_day(t) for t, m in after_round):
            expected = expected + [m for _, m in after_round]
    if [m for _, m in received] != expected or received[-1][0] < reset_at:
        print("FAIL: %s's display messages after START differ" % name)
        print("  expected:", expected)
        print("  received:", ["%r@%.2f" % (m, t - start_at) for t, m in received])
        failed = True
        continue
    gaps = [b[0] - a[0] for a, b in zip(received, received[1:len(left)])]
    if any(not 0.8 < gap < 1.2 for gap in gaps):
        print("FAIL: %s's seconds are not a second apart:" % name, gaps)
        failed = True
if failed:
    sys.exit(1)
print("PASS: %d seconds of A10's preparation on port 1 and, in the extended format, on"
      " port 2, then the ready time (port 2: the time of day) after RESET" % len(left))
PYTHON
