#!/usr/bin/env bash
# End to end: the live page in Debian's headless Chromium (puppeteer-core) against the
# real program under Xvfb, with the page turned on in the program's settings file. An
# F3K round (A10) runs from the F3K panel and START: each second that reaches the serial
# line shows on the page within that second, on the preparation's colour, and STOP turns
# it grey. A second browser reloads the page 70 times, each time getting the state. The
# program is then ended and started again: the page, left open, reconnects by itself and
# shows the next round, while hostile clients (hostile_clients.py: paths out of the page,
# huge headers, thousands of WebSockets opened and ended, three thousand connections) are
# all refused or, the WebSockets, admitted. Last the program is frozen under the page
# (SIGSTOP: nothing closes, nothing comes) and then killed: within two seconds and a bit
# the page says across the screen that it is not connected and greys the digits, having
# stayed connected through the idle seconds before, as the state comes each second.
#
# Usage: test_live_page_e2e.sh <veltaro binary> <folder for the npm packages>
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly NPM_FOLDER=${2:?folder for the npm packages}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly HERE
readonly SECONDS_READ=4

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$HERE/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3 node npm chromium
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
"$HERE/browser/install.sh" "$NPM_FOLDER" || fail "npm ci of the browser test's packages failed"
session_begin

serve_live_page
readonly PORT=$SESSION_PORT

# run_a10_round <main window>: A10 chosen in the F3K panel, START, the first seconds,
# STOP; sets START_AT and STOP_AT.
run_a10_round() {
    press "$1" fai
    sleep 0.3
    press "$1" task-choice
    sleep 0.5
    xdotool type "A10"
    xdotool key Return
    sleep 0.3
    press "$1" fai
    sleep 0.3
    START_AT=$(date +%s.%N)
    press "$1" start
    sleep $((SECONDS_READ - 1)).5
    STOP_AT=$(date +%s.%N)
    press "$1" start  # STOP has taken START's place
    sleep 1.5
}

# serving: the program listens on the page's port.
serving() {
    python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 5).close()' \
        "$PORT" 2>/dev/null
}

open_main_window_on_serial_line "$BINARY"
# The program listens before it shows its window.
serving || fail "the program does not serve the page on port $PORT"
node "$HERE/browser/watch-page.cjs" "$NPM_FOLDER/node_modules" "$(command -v chromium)" \
    "http://127.0.0.1:$PORT/" "$SESSION_DIR/page.jsonl" 240 2>"$SESSION_DIR/browser.log" &
watcher=$!
session_track "$watcher"
# connected_or_watcher_ended: the page's link open, or the browser given up (its log says why).
connected_or_watcher_ended() {
    grep -q '"link":"open"' "$SESSION_DIR/page.jsonl" 2>/dev/null || ! kill -0 "$watcher" 2>/dev/null
}
if ! wait_for 900 connected_or_watcher_ended || ! grep -q '"link":"open"' "$SESSION_DIR/page.jsonl"; then
    fail "the page did not connect: $(grep -m1 -v '^ *at ' "$SESSION_DIR/browser.log")"
fi

run_a10_round "$MAIN_WINDOW"
readonly FIRST_START=$START_AT FIRST_STOP=$STOP_AT

# More reloads than the connections one address may hold at once.
node "$HERE/browser/watch-page.cjs" "$NPM_FOLDER/node_modules" "$(command -v chromium)" \
    "http://127.0.0.1:$PORT/" --reloads 70 >"$SESSION_DIR/reloads.log" 2>&1 ||
    fail "reloading the page: $(tail -3 "$SESSION_DIR/reloads.log")"
sed 's/^/  /' "$SESSION_DIR/reloads.log"

# The program ends (SIGTERM ends it as the close prompt's Yes does) and starts again.
ENDED_AT=$(date +%s.%N)
readonly ENDED_AT
lines_before_end=$(wc -l <"$SESSION_DIR/page.jsonl")
kill -TERM "$VELTARO_PID"
wait "$VELTARO_PID" 2>/dev/null || true
start_program "$BINARY"
about=$(wait_for_window 150 --name "^Informazioni su") || fail "the about box did not appear again"
press "$about" about-ok
main=$(wait_for_window 100 --pid "$VELTARO_PID") || fail "the main window did not appear again"
serving || fail "the program does not serve the page again on port $PORT"
# reconnected: the page's link open again in what it reported since the end
reconnected() {
    tail -n +$((lines_before_end + 1)) "$SESSION_DIR/page.jsonl" | grep -q '"link":"open"'
}
wait_for 100 reconnected || fail "the page did not reconnect after the restart"
python3 "$HERE/hostile_clients.py" "$PORT" >"$SESSION_DIR/hostile.log" 2>&1 &
hostile=$!
run_a10_round "$main"
wait "$hostile" || fail "hostile clients: $(cat "$SESSION_DIR/hostile.log")"
sed 's/^/  /' "$SESSION_DIR/hostile.log"
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended during the round"

# Idle seconds with the page connected, then the program frozen, then killed.
sleep 3
FROZEN_AT=$(date +%s.%N)
readonly FROZEN_AT
kill -STOP "$VELTARO_PID"
sleep 4
KILLED_AT=$(date +%s.%N)
readonly KILLED_AT
kill -KILL "$VELTARO_PID"
wait "$VELTARO_PID" 2>/dev/null || true
sleep 2

PYTHONPATH=$HEADLESS_SUPPORT_DIR python3 - "$SESSION_DIR/serial.txt" "$SESSION_DIR/page.jsonl" \
    "$FIRST_START" "$FIRST_STOP" "$ENDED_AT" "$START_AT" "$STOP_AT" "$FROZEN_AT" "$KILLED_AT" \
    <<'PYTHON'
import json
import sys
from headless import serial_line

serial, page = sys.argv[1], sys.argv[2]
first_start, first_stop, ended, second_start, second_stop, frozen, killed = map(
    float, sys.argv[3:10])
shown = [json.loads(line) for line in open(page)]
for s in shown:
    s["at"] /= 1000.0
messages = [(t, serial_line.display_text(m)) for t, m in serial_line.messages(serial)]
failures = []

def check_round(name, start, stop):
    seconds = [(t, text) for t, text in messages if start <= t < stop and text]
    if len(seconds) < 3:
        failures.append("%s: only %d seconds on the serial line" % (name, len(seconds)))
    for t, text in seconds:
        wanted = text[:2] + ":" + text[2:]
        # Shown within the second that the serial line got it in, on the preparation's blue.
        on_time = [s for s in shown if t - 0.1 <= s["at"] < t + 1.0 and s["time"] == wanted]
        if not on_time:
            failures.append("%s: %s (serial at +%.2f s) not shown within its second"
                            % (name, wanted, t - start))
        elif on_time[0]["colour"] != "blue" or on_time[0]["background"] != "rgb(0, 80, 208)":
            failures.append("%s: %s shown on %s" % (name, wanted, on_time[0]["background"]))
    # When the program saw STOP (a loaded machine may see it a second after it was sent):
    # after the last second the serial line got, before the next one was due.
    last_second = max([t for t, text in messages if start <= t < stop + 1.5 and text] or [stop])
    if not any(stop <= s["at"] < last_second + 2.0 and s["colour"] == "grey" for s in shown):
        failures.append("%s: STOP did not turn the page grey within a second of being seen"
                        % name)

check_round("first round", first_start, first_stop)
after_end = [s for s in shown if s["at"] >= ended]
lost = next((i for i, s in enumerate(after_end) if s["link"] != "open"), None)
if lost is None:
    failures.append("the page did not see the program end")
elif not any(s["link"] == "open" for s in after_end[lost:] if s["at"] < second_start):
    failures.append("the page did not reconnect before the second round")
check_round("after the restart", second_start, second_stop)

# Connected all through the idle seconds before the freeze (a state each second), and
# then, once none has come for two seconds, "not connected" across the screen on greyed
# digits, still so after the kill.
GREYED = "rgb(102, 102, 102)"
if any(second_stop + 0.5 <= s["at"] < frozen and s["link"] != "open" for s in shown):
    failures.append("the page lost the program while it was idle and running")
lost = [s for s in shown if frozen <= s["at"] and s["link"] != "open"]
if not lost or not lost[0]["notice"] or lost[0]["timeColour"] != GREYED:
    failures.append("the page did not say it was not connected once the program froze: %r"
                    % lost[:1])
elif not frozen + 0.9 <= lost[0]["at"] <= frozen + 3.0:
    failures.append("the page said it was not connected %.2f s after the program froze"
                    % (lost[0]["at"] - frozen))
if any(s["at"] >= killed and s["link"] == "open" for s in shown) or not shown[-1]["notice"]:
    failures.append("after the kill the page shows %r" % shown[-1])

if failures:
    print("FAIL: the live page")
    for failure in failures:
        print("  " + failure)
    print("  serial:", [(round(t - first_start, 2), x) for t, x in messages if t >= first_start])
    print("  page:", [(round(s["at"] - first_start, 2), s["time"], s["colour"], s["link"], s["notice"]) for s in shown])
    sys.exit(1)
print("PASS: the page followed both rounds within each second, reconnected after the restart,"
      " and said it was not connected %.2f s after the program froze" % (lost[0]["at"] - frozen))
PYTHON
