#!/usr/bin/env bash
# End to end: the real program under Xvfb with a pseudo-terminal pair as COM1.
# Reads the start-up message off the far end of the line (the zeros of the new
# round clock, 41 30 30 30 30 0D, and nothing else), presses OK in the about box
# and checks that the main window comes up without sending anything more; then
# asks the window to close, answers Yes, and checks that the program ends.
#
# Usage: end_to_end_startup.sh <veltaro binary>
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

readonly BINARY=${1:?veltaro binary}

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
session_begin

received_hex() {
    serial_hex "$SESSION_DIR/serial.txt"
}

start_xvfb 1024x768x24 || fail "Xvfb did not start"
start_serial_pair || fail "socat did not create the pseudo-terminals"
record_serial_line "$SESSION_DIR/serial.txt" || fail "the serial line's recorder did not start"

start_program "$BINARY"

about=$(wait_for_window 150 --name "^Informazioni su Veltaro$") ||
    fail "the about box did not appear"
wait_for 50 eval '[[ $(received_hex) == 41303030300d ]]' ||
    fail "start-up message: expected 41303030300d, received '$(received_hex)'"

press "$about" about-ok
main=$(wait_for_window 100 --name "^Veltaro$") || fail "the main window did not appear after OK"
sleep 1
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended after OK"
[[ $(received_hex) == 41303030300d ]] ||
    fail "after OK: expected only 41303030300d, received '$(received_hex)'"
# The window manager's close request (WM_DELETE_WINDOW), then Yes in the prompt.
request_close "$main" || fail "could not send the close request"
prompt=$(wait_for_window 50 --name "^Veltaro $") ||
    fail "the close request did not open the prompt"
# Yes is the prompt's default button.
send_keys "$prompt" Return
wait_for 50 eval '! kill -0 "$VELTARO_PID" 2>/dev/null' || fail "the program did not end after Yes"
status=0
wait "$VELTARO_PID" || status=$?
((status == 0)) || fail "the program ended with status $status"
echo "PASS: start-up message 41 30 30 30 30 0D, the main window after OK, the end after Yes"
