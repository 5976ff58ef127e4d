#!/usr/bin/env bash
# End to end: the real program's day set to start at a time of day from the console's
# keyboard (Shift+F5, the time typed, Enter), kept across a restart, and begun at it by
# itself. The sample contest is imported, its start set 45 s ahead (to the second, as the
# field takes it); the program is then killed and started again, reopens the contest and
# sets the start again from its store; the store's first preparation must be at the set
# moment, the serial line must have counted down to it. Every wait is for what the program
# did.
#
# Usage: test_set_start_e2e.sh <veltaro binary> <csv>
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly CSV=${2:?contest CSV}
readonly AHEAD_S=45

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3 pulseaudio sqlite3
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
session_begin
open_contest_session "$BINARY" "$CSV"
CONSOLE=$(wait_for_window 50 --name "^Veltaro - console di gara$") || fail "no contest console"
sleep 0.3

AT_S=$(($(date +%s) + AHEAD_S))
readonly AT_S
send_keys "$CONSOLE" --delay 40 shift+F5
xdotool type --delay 20 "$(date -d "@$AT_S" +%H:%M:%S)"
xdotool key Return
kept() {
    sqlite3 "$STORE" "SELECT at_ms FROM day_start" 2>/dev/null || true
}
wait_for 50 eval '[[ $(kept) == $((AT_S * 1000)) ]]' || fail "the set start was not kept: '$(kept)'"
# Killed once the day's log has the start set (it is written within a second).
set_in_log() {
    sqlite3 "$STORE" "SELECT count(*) FROM signal_log WHERE text LIKE 'the day set to start by itself at %'" \
        2>/dev/null || echo 0
}
wait_for 50 eval '[[ $(set_in_log) == 1 ]]' || fail "the day's log does not say the start was set"

# Started again long before the moment: the contest opened last comes back, and its day
# waits for the start the store keeps.
kill -KILL "$VELTARO_PID"
wait "$VELTARO_PID" 2>/dev/null || true
start_program "$BINARY"
ABOUT=$(wait_for_window 150 --name "^Informazioni su") || fail "the about box did not appear"
press "$ABOUT" about-ok
(($(date +%s) < AT_S - 5)) || fail "the program took too long to start again to see the set start kept"
headless_python living_day set-start "$STORE" "$SESSION_DIR/serial.txt" "$((AT_S * 1000))" ||
    fail "the day did not start by itself at the set moment"
echo "PASS"
