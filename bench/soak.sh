#!/usr/bin/env bash
# Real-time soak: the real program runs looped default rounds, or a contest day of groups
# back to back, for a long time under Xvfb, with a pseudo-terminal as COM1 and a private
# PulseAudio null sink. Records every display message, the sound onsets off the sink's
# monitor and, every 10 s, the program's CPU time and memory (and for a contest the
# store's size and the bytes written); at the end prints the analysis (soak/analyse.py,
# soak/analyse_contest.py).
#
# Usage: soak.sh [--minutes N] [--out DIR] [--build DIR] [--contest [--csv FILE]]
#   --minutes  length of the run (default 120)
#   --out      where the logs go (default $TMPDIR/veltaro-soak); emptied first
#   --build    build tree with bin/veltaro and voicepack/ (default build/ of the checkout)
#   --contest  a contest day instead: the CSV imported through the contest panel (GARA,
#              IMPORTA CSV) into a store under DIR/data, then INIZIA
#   --csv      the contest (default veltaro/contest/sample-contest.csv)
set -euo pipefail

minutes=120
out=${TMPDIR:-/tmp}/veltaro-soak
build=${VELTARO_BUILD_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}
contest=false
csv=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/veltaro/contest/sample-contest.csv
while (($#)); do
    case $1 in
        --minutes) minutes=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        --build) build=$2; shift 2 ;;
        --contest) contest=true; shift ;;
        --csv) csv=$(realpath "$2"); shift 2 ;;
        *) echo "usage: $0 [--minutes N] [--out DIR] [--build DIR] [--contest [--csv FILE]]" >&2
           exit 2 ;;
    esac
done

HERE=$(cd "$(dirname "$0")" && pwd)
readonly HERE
# shellcheck source-path=SCRIPTDIR source=../tests/support/headless-session.sh
source "$HERE/../tests/support/headless-session.sh"
readonly BINARY=$build/bin/veltaro
readonly VOICEPACK=$build/voicepack
readonly RATE=44100  # the rate of the session's null sink
if tool=$(missing_tool Xvfb socat xdotool pulseaudio pactl parec pacat python3); then
    echo "missing tool: $tool (scripts/setup-deps.sh installs it)" >&2
    exit 1
fi
[[ -x $BINARY ]] || { echo "no program at $BINARY" >&2; exit 1; }
[[ -d $VOICEPACK ]] || { echo "no voice pack at $VOICEPACK" >&2; exit 1; }

mkdir -p "$out"
rm -f "$out"/*.txt "$out"/*.log "$out"/*.png "$out"/*.raw
rm -rf "$out/data" "$out/cache"
# Everything the soak prints, a failure and the report included, is kept in its log.
exec > >(tee -a "$out/soak.log") 2>&1
note() { echo "$(date -u +%FT%TZ) $*"; }

session_begin
# The helpers' own logs are worth keeping beside the soak's when a run goes wrong.
# shellcheck disable=SC2016  # expanded when the hook runs
session_at_exit 'cp "$SESSION_DIR"/{xvfb,socat,pulse,streams,veltaro}.log "$out/" 2>/dev/null'

note "soak of $minutes minutes, program $BINARY"
start_xvfb 1280x1024x24 || fail "Xvfb did not start"
start_serial_pair || fail "socat did not create the pseudo-terminals"
start_pulse_null_sink || fail "the sound server did not start"
# A silent stream keeps the monitor delivering while no cue plays, so arrival times
# follow playback.
pacat -d null --raw --format=s16le --rate=$RATE --channels=1 </dev/zero 2>>"$SESSION_DIR/streams.log" &
session_track $!
parec -d null.monitor --raw --format=s16le --rate=$RATE --channels=1 --latency-msec=10 \
    2>>"$SESSION_DIR/streams.log" |
    python3 "$HERE/soak/onsets.py" $RATE "$out/onsets.txt" "$out/energy.txt" &
session_track $!

record_serial_line "$out/serial.txt" || fail "the serial line's recorder did not start"

if $contest; then
    # The store, kept for the analysis, and the call-ups' voices rendered afresh.
    export XDG_DATA_HOME=$out/data XDG_CACHE_HOME=$out/cache
    STORE=$XDG_DATA_HOME/veltaro/contests/$(basename "${csv%.*}").veltaro
    readonly STORE
    echo "$STORE" >"$out/store.txt"
fi
start_program "$BINARY" "$VOICEPACK"
"$HERE/soak/sampler.sh" "$VELTARO_PID" 10 "$out/resources.txt" &
session_track $!

press_and_wait() {  # press_and_wait <window> <control>: time for the program to answer
    press "$@"
    sleep 0.5
}

about=$(wait_for_window 150 --name "^Informazioni su") || fail "the about box did not appear"
press_and_wait "$about" about-ok
main=$(wait_for_window 100 --pid "$VELTARO_PID") || fail "the main window did not appear after OK"
sleep 0.5
if $contest; then
    import_contest_csv "$main" "$csv"
    wait_for 100 test -f "$STORE" || fail "no contest store after the import: $STORE"
    "$HERE/soak/store_sampler.sh" "$VELTARO_PID" "$STORE" 10 "$out/store-size.txt" &
    session_track $!
    sleep 1
    import -window root "$out/contest-panel.png" 2>/dev/null || true
    date +%s.%N >"$out/start.txt"
    press_and_wait "$main" start-day
    note "INIZIA pressed at $(cat "$out/start.txt"), contest $csv"
else
    press_and_wait "$main" setup  # opens the panel
    press_and_wait "$main" loop
    import -window root "$out/setup-panel.png" 2>/dev/null || true
    press_and_wait "$main" setup  # now CLOSE, shuts the panel
    date +%s.%N >"$out/start.txt"
    press_and_wait "$main" start
    note "START pressed at $(cat "$out/start.txt")"
fi

readonly END_AT=$(($(date +%s) + minutes * 60))
while (($(date +%s) < END_AT)); do
    kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended during the soak"
    sleep 5
done
note "soak time over; the program is still running"
import -window root "$out/end.png" 2>/dev/null || true
kill "$VELTARO_PID"
sleep 1
if $contest; then
    python3 "$HERE/soak/analyse_contest.py" "$out" | tee "$out/report.txt"
else
    python3 "$HERE/soak/analyse.py" "$out" | tee "$out/report.txt"
fi
