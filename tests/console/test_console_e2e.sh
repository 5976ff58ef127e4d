#!/usr/bin/env bash
# The contest console and the field board driven on the real program under Xvfb, as a
# director drives them: the sample contest imported (the console opens with it), the day
# started with the console's F5, the board opened with F12, group A re-flown with F8
# pressed twice. The board's time is read as a screen reader reads it, through the
# accessibility bus, each time it changes, and checked against when the program started
# each preparation by its own store (so, when it saw each key): each second once and in
# order, at most a second behind the wall clock, back up after the refly.
#
# Usage: test_console_e2e.sh <veltaro binary>
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# How long the board is read before the refly, and after it.
readonly BEFORE_REFLY=7 AFTER_REFLY=7

# shellcheck source=../support/headless-session.sh
source "$ROOT/tests/support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3 pulseaudio gdbus dbus-daemon /usr/libexec/at-spi-bus-launcher
session_begin
# Nothing of the user's: the contests, the caches and the buses' sockets in the session.
export XDG_DATA_HOME=$SESSION_DIR/data XDG_CACHE_HOME=$SESSION_DIR/cache \
    XDG_RUNTIME_DIR=$SESSION_DIR/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
start_xvfb 1366x768x24 || fail "Xvfb did not start"
start_serial_pair || fail "socat did not create the pseudo-terminals"
start_accessibility_bus || fail "the accessibility bus did not start"
# The day's cues and call-ups into a sound server of its own, never into the suite's
# shared one, where they would be heard by the sound tests running beside it.
start_pulse_null_sink || fail "the sound server did not start"
open_console_on_sample_contest "$BINARY"
console=$CONSOLE_WINDOW
send_keys "$console" F5 F12
wait_for_window 50 --name "^Veltaro - tabellone$" >/dev/null || fail "the board did not open"

readings=$SESSION_DIR/board.txt
headless_python accessible watch "$A11Y_ADDRESS" "Veltaro - tabellone" \
    $((BEFORE_REFLY + AFTER_REFLY + 5)) >"$readings" &
watcher=$!
session_track "$watcher"
sleep "$BEFORE_REFLY"
# The keys go to the console, which the board may have covered.
xdotool windowactivate --sync "$console" 2>/dev/null || xdotool windowfocus --sync "$console"
send_keys "$console" F8
sleep 0.5
send_keys "$console" F8
wait "$watcher" || fail "the board's time could not be read: $(cat "$readings")"
headless_python board_check "$readings" "$XDG_DATA_HOME/veltaro/contests/sample-contest.veltaro" ||
    fail "the board's seconds"
