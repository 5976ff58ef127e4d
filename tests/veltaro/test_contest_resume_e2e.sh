#!/usr/bin/env bash
# End to end: the real program resumes a contest day after SIGKILL, in the phase given.
# The sample contest is imported through the contest panel (GARA, IMPORTA CSV, its path
# typed into the file chooser); the store is given the progress row of a day whose phase
# runs now; the program is started, says Yes to "Riprendere la gara?", shows the day,
# is killed with SIGKILL, and is started and resumed again. Each time the store's
# progress and signal log are read back with sqlite3, and the display messages on the
# serial line must show the phase's time left by the wall clock, within a second.
#
# Usage: test_contest_resume_e2e.sh <veltaro binary> <csv> <phase>
#   phase: preparation, test_window, no_fly, working_time, landing_window or gap
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly CSV=${2:?contest CSV}
readonly PHASE=${3:?phase}
readonly SECONDS_SHOWN=4

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3 pulseaudio
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
session_begin
open_contest_session "$BINARY" "$CSV"
kill -TERM "$VELTARO_PID"
wait "$VELTARO_PID" 2>/dev/null || true

DAY_START=$(headless_python contest_day begin "$STORE" "$PHASE")
readonly DAY_START

# resume_and_kill: starts the program, answers Yes to the resume, shows the day for a few
# seconds, then SIGKILL; sets SHOWN_FROM and SHOWN_UNTIL, the stretch it was watched.
resume_and_kill() {
    start_program "$BINARY"
    local about box
    about=$(wait_for_window 150 --name "^Informazioni su") || fail "the about box did not appear"
    press "$about" about-ok
    box=$(wait_for_window 100 --name "^Gara$") || fail "no offer to resume the contest"
    # As long as an operator takes to read it, so that the day's clock has met a change of
    # the wall clock's second (ContestDay) by the answer.
    sleep 1.5
    # Watched from the answer on, however long the box is then seen to take to close: the
    # first message after Yes must be the resumed time.
    SHOWN_FROM=$(date +%s.%N)
    send_keys "$box" Return
    wait_for 50 eval '[[ -z $(xdotool search --onlyvisible --name "^Gara$" 2>/dev/null) ]]' ||
        fail "the offer to resume did not close on Yes"
    sleep "$SECONDS_SHOWN"
    SHOWN_UNTIL=$(date +%s.%N)
    kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended during the day"
    kill -KILL "$VELTARO_PID"
    wait "$VELTARO_PID" 2>/dev/null || true
}

status=0
for run in first second; do
    resume_and_kill
    echo "-- $PHASE, $run resume"
    headless_python contest_day store "$STORE" "$DAY_START" "$SHOWN_FROM" || status=1
    headless_python contest_day display "$SESSION_DIR/serial.txt" "$DAY_START" \
        "$SHOWN_FROM" "$SHOWN_UNTIL" || status=1
done
((status == 0)) || fail "the day did not resume in its place"
