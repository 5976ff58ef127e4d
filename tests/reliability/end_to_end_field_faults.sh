#!/usr/bin/env bash
# End to end: the real program started into the faults of a field laptop at once, then a
# round run through them. Its sound folder holds an entry that never ends (/dev/zero), one
# that blocks (a FIFO, by a link and under a cue's own name) and a 24-bit voice; its
# component registry cannot be written; the sound server dies and comes back during the
# preparation. The program must come up, name each bad sound entry once on standard error,
# keep every display second of the round, be heard again once the server is back, and
# end on SIGTERM with status 0 and the serial lock it held freed.
#
# Usage: end_to_end_field_faults.sh <veltaro binary> <voice pack folder>
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

readonly BINARY=${1:?veltaro binary}
readonly VOICEPACK=${2:?voice pack folder}
readonly WORKING_SECONDS_READ=3
readonly SERVER_AWAY_AT=8 SERVER_AWAY_SECONDS=3

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3 pulseaudio parec sox
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
[[ -d $VOICEPACK ]] || { echo "SKIP: no voice pack at $VOICEPACK"; exit 77; }
session_begin

start_xvfb 1280x1024x24 || fail "Xvfb did not start"
start_serial_pair || fail "socat did not create the pseudo-terminals"
record_serial_line "$SESSION_DIR/serial.txt" || fail "the serial line's recorder did not start"
start_pulse_null_sink || fail "the sound server did not start"
readonly PULSE_PID=${SESSION_PIDS[-1]}

sounds=$SESSION_DIR/sounds
cp -r "$VOICEPACK" "$sounds"
ln -s /dev/zero "$sounds/zero.wav"
mkfifo "$SESSION_DIR/fifo"
ln -s "$SESSION_DIR/fifo" "$sounds/link-to-fifo.wav"
rm "$sounds/10secondi.wav"
mkfifo "$sounds/10secondi.wav"
sox "$VOICEPACK/preparazione30secondi.wav" -b 24 "$sounds/preparazione30secondi.wav"

# A registry whose folder is a file: nothing can be written there, even by root.
: >"$SESSION_DIR/not-a-folder"
(
    program_environment "$sounds"
    export COMPONENT_REGISTRY=$SESSION_DIR/not-a-folder/component-registry.ini
    exec "$BINARY" >"$SESSION_DIR/veltaro.log" 2>&1
) &
readonly VELTARO_PID=$!
session_track $VELTARO_PID

about=$(wait_for_window 150 --pid "$VELTARO_PID" --name "^Informazioni su Veltaro$") ||
    fail "the about box did not appear"
press "$about" about-ok
main=$(wait_for_window 100 --pid "$VELTARO_PID" --name "^Veltaro$") ||
    fail "the main window did not appear after OK"
sleep 0.5  # let the window map fully before clicking into it

# The port's lock, held by the program while it runs (and so there for SIGTERM to free).
lock="LCK..$(tr / _ <<<"${SERIAL_PORT#/dev/}")"
held=
for dir in /var/lock /run/lock "${TMPDIR:-/tmp}"; do
    if [[ -e $dir/$lock ]]; then
        held=$dir/$lock
    fi
done
[[ -n $held ]] || fail "the program holds no serial lock $lock for $SERIAL_PORT"
[[ $(head -n 1 "$held") == "$VELTARO_PID" ]] ||
    fail "the serial lock $held is not the program's (it names $(head -n 1 "$held"))"

readonly START_AT=$(date +%s.%N)
press "$main" start

sleep "$SERVER_AWAY_AT"
readonly AWAY_FROM=$(date +%s.%N)
kill "$PULSE_PID"
wait "$PULSE_PID" 2>/dev/null || true
sleep "$SERVER_AWAY_SECONDS"
start_pulse_null_sink || fail "the sound server did not start again"
readonly AWAY_TO=$(date +%s.%N)
# What the server plays once it is back: the preparation's last seconds are spoken then.
parec -d null.monitor --raw --format=s16le --rate=44100 --channels=1 >"$SESSION_DIR/heard.raw" &
session_track $!

sleep $((30 - SERVER_AWAY_AT - SERVER_AWAY_SECONDS + WORKING_SECONDS_READ + 1))
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended during the round"
headless_python display_check "$SESSION_DIR/serial.txt" "$START_AT" "$WORKING_SECONDS_READ" \
    --through "$AWAY_FROM" "$AWAY_TO" || fail "the display lost seconds"
headless_python heard "$VOICEPACK/5.wav" "$SESSION_DIR/heard.raw" \
    "the count's 5.wav after the sound server came back" ||
    fail "no cue was heard after the sound server came back"

kill -s TERM "$VELTARO_PID"
wait_for 50 eval '! kill -0 "$VELTARO_PID" 2>/dev/null' || fail "SIGTERM did not end the program"
status=0
wait "$VELTARO_PID" || status=$?
((status == 0)) || fail "the program ended with status $status on SIGTERM"
[[ ! -e $held ]] || fail "the serial lock $held is left behind"
# Each bad entry named once, with its reason, however often it was asked for.
for bad in zero.wav link-to-fifo.wav 10secondi.wav; do
    named=$(grep -c -F -- "$sounds/$bad" "$SESSION_DIR/veltaro.log" || true)
    ((named == 1)) || fail "$bad is named $named times on standard error, not once"
done
echo "PASS: up through bad sound entries (each named once) and an unwritable registry;" \
    "every display second through the sound server's restart and a cue heard after it;" \
    "SIGTERM ends with 0 and frees the lock it held"
