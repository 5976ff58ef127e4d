#!/usr/bin/env bash
# End to end: the real program under Xvfb with a pseudo-terminal pair as COM1. Chooses
# task A10 in the F3K panel as an operator would (the F3K button, the task list, the id
# typed into it), presses START, then STOP and RESET in the same place, and reads the
# display messages: the preparation's first seconds counting down from 3:15, each
# second once and in order, then the classic ready time after RESET.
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
open_main_window_on_serial_line "$BINARY"
readonly main=$MAIN_WINDOW

press "$main" fai
sleep 0.3
press "$main" task-choice
sleep 0.5
xdotool type "A10"
xdotool key Return
sleep 0.3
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

PYTHONPATH=$HEADLESS_SUPPORT_DIR python3 - "$SESSION_DIR/serial.txt" "$START_AT" "$RESET_AT" "$SECONDS_READ" <<'PYTHON'
import sys
from headless import serial_line

recording, seconds_read = sys.argv[1], int(sys.argv[4])
start_at, reset_at = float(sys.argv[2]), float(sys.argv[3])
received = [(t, m) for t, m in serial_line.messages(recording) if t >= start_at]
# A10's preparation: 3:15 before the test window, counted down a second at a time.
expected = [b"A%04d\r" % (300 + 15 - s) for s in range(seconds_read)] + [b"A0030\r"]
got = [m for _, m in received]
if got != expected or received[-1][0] < reset_at:
    print("FAIL: display messages after START differ")
    print("  expected:", expected)
    print("  received:", ["%r@%.2f" % (m, t - start_at) for t, m in received])
    sys.exit(1)
gaps = [b[0] - a[0] for a, b in zip(received, received[1:seconds_read])]
if any(not 0.8 < gap < 1.2 for gap in gaps):
    print("FAIL: the seconds are not a second apart:", gaps)
    sys.exit(1)
print("PASS: %d seconds of A10's preparation, then the ready time after RESET" % seconds_read)
PYTHON
