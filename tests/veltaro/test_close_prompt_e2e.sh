#!/usr/bin/env bash
# End to end: the close prompt held open during a round of the real program, under Xvfb
# with a pseudo-terminal pair as COM1. Presses OK and START, sends the window manager's
# close request ten seconds into the preparation, leaves the prompt open for four
# seconds, answers No, and checks that the display got every second of the round once
# and in order, also while the prompt was open, and that the round goes on.
#
# Usage: test_close_prompt_e2e.sh <veltaro binary>
# Exit 77 (skipped) when a tool the check needs is missing.
set -u

readonly BINARY=${1:?veltaro binary}
readonly PROMPT_OPEN_SECONDS=4
readonly WORKING_SECONDS_READ=3

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
session_begin

start_xvfb 1280x1024x24 || fail "Xvfb did not start"
start_serial_pair || fail "socat did not create the pseudo-terminals"
record_serial_messages "$SESSION_DIR/messages.txt"

start_program_without_sounds "$BINARY"

about=$(wait_for_window 150 --name "^Informazioni su Veltaro$") ||
    fail "the about box did not appear"
click "$about" 325 186  # cmdOK: 4245, 2625, 1260 x 345 twips
main=$(wait_for_window 100 --name "^Veltaro$") || fail "the main window did not appear after OK"
sleep 0.5  # let the window map fully before clicking into it
# Taken before the click: the first message may come as soon as START is pressed.
readonly START_AT=$(date +%s.%N)
click "$main" 360 508  # START: 3960, 7320, 2895 x 615 twips

sleep 10
request_close "$main" || fail "could not send the close request"
prompt=$(wait_for_window 50 --name "^Veltaro $") || fail "the close request did not open the prompt"
readonly PROMPT_AT=$(date +%s.%N)
sleep "$PROMPT_OPEN_SECONDS"
# No is the prompt's escape button; the key's release finds the box gone, which xdotool reports.
xdotool key --window "$prompt" Escape 2>/dev/null
wait_for 50 eval '[[ -z $(xdotool search --onlyvisible --name "^Veltaro $" 2>/dev/null) ]]' ||
    fail "the prompt did not close on No"
readonly ANSWERED_AT=$(date +%s.%N)

sleep $((30 - 10 - PROMPT_OPEN_SECONDS + WORKING_SECONDS_READ + 1))
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended after No"

python3 - "$SESSION_DIR/messages.txt" "$START_AT" "$PROMPT_AT" "$ANSWERED_AT" \
    "$WORKING_SECONDS_READ" <<'PY'
import sys

lines = [l.split() for l in open(sys.argv[1])]
start_at, prompt_at, answered_at = (float(a) for a in sys.argv[2:5])
working_read = int(sys.argv[5])

def message(minutes, seconds):
    return ("A%02d%02d\r" % (minutes, seconds)).encode().hex()

def shown(hex_message):
    return bytes.fromhex(hex_message).decode().strip()

expected = [message(0, s) for s in range(29, -1, -1)]
expected += [message(10, 0)] + [message(9, 59 - s) for s in range(working_read - 1)]
received = [(float(t), m) for t, m in lines if float(t) >= start_at]
got = [m for _, m in received][: len(expected)]
if got != expected:
    print("FAIL: display messages after START differ (the prompt was open %.1f s to %.1f s)"
          % (prompt_at - start_at, answered_at - start_at))
    print("  expected:", [shown(m) for m in expected])
    print("  received:", ["%s@%.1f" % (shown(m), t - start_at) for t, m in received])
    sys.exit(1)
under = [m for t, m in received if prompt_at < t < answered_at]
if len(under) < int(answered_at - prompt_at):
    print("FAIL: %d display messages while the prompt was open %.1f s"
          % (len(under), answered_at - prompt_at))
    sys.exit(1)
print("PASS: %d display messages in order, %d of them while the prompt was open %.1f s"
      % (len(expected), len(under), answered_at - prompt_at))
PY
