#!/usr/bin/env bash
# End to end: the real program under Xvfb, a pseudo-terminal pair as COM1 and the
# generated voice pack. Presses OK and START as an operator would, then reads the
# display messages of the whole preparation and the first seconds of the working
# time and checks that every second arrives once and in order.
#
# Usage: test_round_e2e.sh <veltaro binary> <voice pack folder> <voice pack generator>
# The voice pack is generated into a scratch folder when the build has not made it.
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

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

record_serial_line "$SESSION_DIR/serial.txt" || fail "the serial line's recorder did not start"

start_program "$BINARY" "$VOICEPACK"

about=$(wait_for_window 150 --name "^Informazioni su") || fail "the about box did not appear"
press "$about" about-ok
main=$(wait_for_window 100 --pid "$VELTARO_PID") || fail "the main window did not appear after OK"
sleep 0.5  # let the window map fully before clicking into it
# Taken before the press: the first second can turn within the few milliseconds that
# xdotool takes to return, and its message would then seem to come before START.
readonly START_AT=$(date +%s.%N)
press "$main" start

sleep $((30 + WORKING_SECONDS_READ + 1))
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended during the round"

headless_python display_check "$SESSION_DIR/serial.txt" "$START_AT" "$WORKING_SECONDS_READ"
