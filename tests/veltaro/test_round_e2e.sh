#!/usr/bin/env bash
# End to end: the real program under Xvfb, a pseudo-terminal pair as COM1 and the
# generated voice pack. Presses OK and START as an operator would, then reads the
# display messages of the whole preparation and the first seconds of the working
# time and checks that every second arrives once and in order.
#
# Usage: test_round_e2e.sh <veltaro binary> <voice pack folder> <voice pack generator>
# The voice pack is generated into a scratch folder when the build has not made it.
# Exit 77 (skipped) when a tool the check needs is missing.
set -u

readonly BINARY=${1:?veltaro binary}
VOICEPACK=${2:?voice pack folder}
readonly GENERATOR=${3:?voice pack generator}
readonly WORKING_SECONDS_READ=5

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
session_begin

if [[ ! -d $VOICEPACK ]]; then
    VOICEPACK=$SESSION_DIR/voicepack
    "$GENERATOR" "$VOICEPACK" >"$SESSION_DIR/voicepack.log" 2>&1 || {
        echo "SKIP: no voice pack, and generating one failed:"
        tail -5 "$SESSION_DIR/voicepack.log"
        exit 77
    }
fi

start_xvfb 1280x1024x24 || fail "Xvfb did not start"
# The serial line: the program writes to one end, we time the bytes at the other.
start_serial_pair || fail "socat did not create the pseudo-terminals"
# A sound server with a silent sink, so the program's cues have somewhere to go.
if command -v pulseaudio >/dev/null 2>&1; then
    start_pulse_null_sink || echo "note: no sound server, cues will not play"
fi

record_serial_messages "$SESSION_DIR/messages.txt"

# A registry of our own, so the program registers the library built beside it.
use_private_registry
VELTARO_COM1="$SERIAL_PORT" VELTARO_SOUND_DIR="$VOICEPACK" QT_QPA_PLATFORM=xcb \
    "$BINARY" >"$SESSION_DIR/veltaro.log" 2>&1 &
readonly VELTARO_PID=$!
session_track $VELTARO_PID

about=$(wait_for_window 150 --name "^Informazioni su") || fail "the about box did not appear"
click "$about" 325 186  # cmdOK: 4245, 2625, 1260 x 345 twips
main=$(wait_for_window 100 --pid "$VELTARO_PID") || fail "the main window did not appear after OK"
sleep 0.5  # let the window map fully before clicking into it
# Taken before the press: the first second can turn within the few milliseconds that
# xdotool takes to return, and its message would then seem to come before START.
readonly START_AT=$(date +%s.%N)
click "$main" 360 508  # START: 3960, 7320, 2895 x 615 twips

sleep $((30 + WORKING_SECONDS_READ + 1))
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended during the round"

python3 - "$SESSION_DIR/messages.txt" "$START_AT" "$WORKING_SECONDS_READ" <<'EOF'
import math, sys

lines = [l.split() for l in open(sys.argv[1])]
start_at = float(sys.argv[2])
working_read = int(sys.argv[3])

def message(minutes, seconds):
    return ("A%02d%02d\r" % (minutes, seconds)).encode().hex()

# After START the display counts the preparation down to zero, shows the working
# time, then counts that down.
expected = [message(0, s) for s in range(29, -1, -1)]
expected += [message(10, 0)] + [message(9, 59 - s) for s in range(working_read - 1)]

received = [(float(t), m) for t, m in lines if float(t) >= start_at]
got = [m for _, m in received][: len(expected)]
if got != expected:
    print("FAIL: display messages after START differ")
    print("  expected:", [bytes.fromhex(m).decode().strip() for m in expected])
    print("  received:", [bytes.fromhex(m).decode().strip() for _, m in received])
    sys.exit(1)

# The countdown follows the wall clock in whole seconds, so each message is due at
# a whole second; the working time's first text comes with the preparation's end.
lags_ms = sorted((t - math.floor(t)) * 1000 for t, _ in received[: len(expected)])
def percentile(p):
    return lags_ms[min(len(lags_ms) - 1, math.ceil(p / 100 * len(lags_ms)) - 1)]
print("PASS: %d display messages, each second once and in order" % len(expected))
print("lag after the second boundary: p50 %.1f ms, p99 %.1f ms, max %.1f ms"
      % (percentile(50), percentile(99), lags_ms[-1]))
EOF
