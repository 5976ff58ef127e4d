#!/usr/bin/env bash
# Screenshots of the contest console and the field board from the real program under
# Xvfb at 1366x768, for the README: the sample contest imported through the contest panel
# (the console opens with it), the day started with the console's F5, then the console
# and, after F12, the board, some seconds into the first group's preparation.
#
# Usage: scripts/console-screenshots.sh <veltaro binary> [output folder, default docs]
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly OUT=${2:-docs}
readonly ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source=../tests/support/headless-session.sh
source "$ROOT/tests/support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3 pulseaudio import
mkdir -p "$OUT"
session_begin
export XDG_DATA_HOME=$SESSION_DIR/data XDG_CACHE_HOME=$SESSION_DIR/cache
start_xvfb 1366x768x24 || fail "Xvfb did not start"
start_serial_pair || fail "socat did not create the pseudo-terminals"
record_serial_line "$SESSION_DIR/serial.txt" || fail "the serial line's recorder did not start"
start_pulse_null_sink || fail "the sound server did not start"
open_console_on_sample_contest "$BINARY"
console=$CONSOLE_WINDOW
xdotool key --window "$console" F5
sleep 8
import -window root "$OUT/console.png"
xdotool key --window "$console" F12
wait_for_window 50 --name "^Veltaro - tabellone$" >/dev/null || fail "the board did not open"
sleep 2
import -window root "$OUT/board.png"
echo "screenshots in $OUT: console.png board.png"
