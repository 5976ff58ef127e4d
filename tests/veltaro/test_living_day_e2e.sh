#!/usr/bin/env bash
# End to end: the real program's day changed while it runs. The sample contest is
# imported and its day started from the console; while group A of round 1 prepares, the console's
# SORTEGGIO panel (F1) grants a re-flight to one of A's pilots (into C: B is called
# already), withdraws one of C's pilots and enters a late pilot, each typed as the
# operator types it. SALTA twice starts C at once; then the store (the draw, its audit
# rows and versions), the signal log's call-up of C and the serial line's count of C's
# preparation are read back. Every wait is for what the program did.
#
# Usage: test_living_day_e2e.sh <veltaro binary> <csv>
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly CSV=${2:?contest CSV}
readonly REFLYER="Chiara Galli"   # pilot 4, group A
readonly WITHDRAWN="Giulia Ricci" # pilot 6, group C
readonly LATE="Zeno Rossi"

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3 pulseaudio sqlite3
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
session_begin
open_contest_session "$BINARY" "$CSV"
# The import opens the console, over the main window: the day started from it (INIZIA).
CONSOLE=$(wait_for_window 50 --name "^Veltaro - console di gara$") || fail "no contest console"
typed() {
    xdotool type --delay 20 "$1"
}
send_keys "$CONSOLE" --delay 40 F5
headless_python living_day wait "$STORE" "Round 1, gruppo 1" "$REFLYER" >/dev/null ||
    fail "the day did not call group A"
send_keys "$CONSOLE" --delay 40 F1
PANEL=$(wait_for_window 50 --name "^Modifiche del sorteggio") || fail "SORTEGGIO opened no panel"
sleep 0.3  # let the panel map before typing into it

# change <kind's place in the list> <fields...>: the kind chosen, then each enabled field
# in turn ("" leaves it as it is), then APPLICA; the focus goes round to the kind again.
change() {
    local place=$1 field
    shift
    send_keys "$PANEL" --delay 40 Home
    for ((i = 0; i < place; i++)); do send_keys "$PANEL" --delay 40 Down; done
    for field in "$@"; do
        send_keys "$PANEL" --delay 40 Tab
        if [[ -n $field ]]; then
            send_keys "$PANEL" --delay 40 ctrl+a
            typed "$field"
        fi
    done
    send_keys "$PANEL" --delay 40 Tab space Tab
}
edits() {
    sqlite3 "$STORE" "SELECT count(*) FROM draw_edits" 2>/dev/null || echo 0
}
# Re-flight: round, group, pilots, reason.
change 2 1 A 4 "urto in volo"
wait_for 50 eval '[[ $(edits) == 1 ]]' || fail "the re-flight was not kept"
# Withdrawal: pilot, largest group, reason.
change 1 6 "" "ritirato"
wait_for 50 eval '[[ $(edits) == 2 ]]' || fail "the withdrawal was not kept"
# Late entry: pilot, name, largest group, reason.
change 0 13 "$LATE" "" "arrivato tardi"
wait_for 50 eval '[[ $(edits) == 3 ]]' || fail "the late entry was not kept"

# SALTA twice (each pressed twice: arm, then act): B now, then C.
send_keys "$CONSOLE" --delay 40 F9 F9
headless_python living_day wait "$STORE" "Round 1, gruppo 2" "Sofia Rossi" >/dev/null ||
    fail "SALTA did not start group B"
send_keys "$CONSOLE" --delay 40 F9 F9
headless_python living_day wait "$STORE" "Round 1, gruppo 3" "$REFLYER" >/dev/null ||
    fail "SALTA did not start group C with the re-flyer"
# Checked once C's preparation has counted a few seconds on the serial line.
check() {
    headless_python living_day check "$STORE" "$SESSION_DIR/serial.txt" "$REFLYER" "$WITHDRAWN" "$LATE"
}
wait_for 150 eval 'check >/dev/null' || true
check || fail "the day did not take the changes"
echo "PASS"
