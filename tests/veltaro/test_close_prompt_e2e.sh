#!/usr/bin/env bash
# End to end: the close prompt held open during a round of the real program, under Xvfb
# with a pseudo-terminal pair as COM1. Presses OK and START, sends the window manager's
# close request ten seconds into the preparation, leaves the prompt open for four
# seconds, answers No, and checks that the display got every second of the round once
# and in order, also while the prompt was open, and that the round goes on.
#
# Usage: test_close_prompt_e2e.sh <veltaro binary>
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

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
record_serial_line "$SESSION_DIR/serial.txt" || fail "the serial line's recorder did not start"

start_program "$BINARY"

about=$(wait_for_window 150 --name "^Informazioni su Veltaro$") ||
    fail "the about box did not appear"
press "$about" about-ok
main=$(wait_for_window 100 --name "^Veltaro$") || fail "the main window did not appear after OK"
sleep 0.5  # let the window map fully before clicking into it
# Taken before the click: the first message may come as soon as START is pressed.
readonly START_AT=$(date +%s.%N)
press "$main" start

sleep 10
request_close "$main" || fail "could not send the close request"
prompt=$(wait_for_window 50 --name "^Veltaro $") || fail "the close request did not open the prompt"
readonly PROMPT_AT=$(date +%s.%N)
sleep "$PROMPT_OPEN_SECONDS"
# No is the prompt's escape button.
send_keys "$prompt" Escape
wait_for 50 eval '[[ -z $(xdotool search --onlyvisible --name "^Veltaro $" 2>/dev/null) ]]' ||
    fail "the prompt did not close on No"
readonly ANSWERED_AT=$(date +%s.%N)

sleep $((30 - 10 - PROMPT_OPEN_SECONDS + WORKING_SECONDS_READ + 1))
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended after No"

headless_python display_check "$SESSION_DIR/serial.txt" "$START_AT" "$WORKING_SECONDS_READ" \
    --through "$PROMPT_AT" "$ANSWERED_AT"
