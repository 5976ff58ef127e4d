#!/usr/bin/env bash
# Screenshots of the contest console and the field board from the real program under
# Xvfb at 1366x768, for the README: the sample contest imported through the contest panel
# (the console opens with it) and its day started with the console's F5, with overlapping
# preparations. So that the console shows group A in its working time while group B's
# preparation overlaps it without waiting a quarter of an hour, the program is ended and
# its day moved 735 s back in the store, then the program started again resumes it there;
# then the console and, after F12, the board.
#
# Usage: scripts/console-screenshots.sh <veltaro binary> [output folder, default docs]
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly OUT=${2:-docs}
readonly ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Into group A's working time (300 s of preparation), 15 s after group B's overlapping
# preparation began, three minutes before the working time's end (A10: 600 s).
readonly INTO_DAY=735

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
send_keys "$CONSOLE_WINDOW" F5
sleep 2
kill -TERM "$VELTARO_PID"
wait "$VELTARO_PID" || true

contests=$XDG_DATA_HOME/veltaro/contests
sed -i 's/^overlap=false/overlap=true/' "$contests/last-day.ini"
python3 - "$contests/sample-contest.veltaro" "$INTO_DAY" <<'PY'
import sqlite3, sys
with sqlite3.connect(sys.argv[1]) as db:
    db.execute("UPDATE progress SET started_at_ms = started_at_ms - ?", (int(sys.argv[2]) * 1000,))
PY
start_program "$BINARY"
about=$(wait_for_window 150 --name "^Informazioni su") || fail "the about box did not appear"
press "$about" about-ok
prompt=$(wait_for_window 100 --name "^Gara$") || fail "the program did not offer to resume the day"
sleep 0.5
send_keys "$prompt" Return
console=$(wait_for_window 100 --name "^Veltaro - console di gara$") || fail "the console did not open"
sleep 3
import -window root "$OUT/console.png"
xdotool windowactivate --sync "$console" 2>/dev/null || xdotool windowfocus --sync "$console"
send_keys "$console" F12
wait_for_window 50 --name "^Veltaro - tabellone$" >/dev/null || fail "the board did not open"
sleep 2
import -window root "$OUT/board.png"
echo "screenshots in $OUT: console.png board.png"
