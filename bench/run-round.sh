#!/usr/bin/env bash
# Runs one round of the real program as an operator would and prints how late each
# display message and each sound is after the wall-clock second it belongs to, with
# the program's CPU, memory and start-up time. Builds the program first if needed.
#
# Usage: bench/run-round.sh [--task ID] [--preparation MIN] [--audio-latency MS]
#                           [--audio-lead MS] [--short] [--work-seconds N] [--csv FILE]
#                           [--events FILE] [--keep] [--perf FILE] [--live-clients N]
#                           [--no-realtime] [--busy-window] [--build DIR]
#   default      one full classic round: 30 s preparation, 10 min working, 30 s landing
#   --task ID    the F3K task's round instead (A10, C3), chosen in the F3K panel: a
#                preparation with its test window and no-fly period, the task's
#                working time (task C: its attempts), 30 s landing
#   --preparation MIN   the F3K panel's preparation, 2 to 15 min (default 5)
#   --audio-latency MS  the program plays into a sink that adds MS before the recorded one
#   --audio-lead MS     the F3K panel's audio lead (default: the added latency)
#   --short      the preparation and the first minute of working time (or attempt)
#   --live-clients N  serves the live page, with N WebSocket clients on it (0: none)
#   --no-realtime  the program without the right to real-time scheduling or a raised
#                priority, as a user without rtkit or RLIMIT_RTPRIO
#   --busy-window  the user-interface thread held busy 2 s of every 5 (a long paint, an
#                export), by the end-to-end test's preloaded library: needs the tests
#                built (VELTARO_BUILD_TESTS=ON)
# Exit status 0 when every target is met, 1 when one is missed, 2 on a failed run.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$here")
build_dir=${VELTARO_BUILD_DIR:-$source_dir/build}
args=()
keep=0
busy_window=0
audio_latency=0
while [[ $# -gt 0 ]]; do
    case $1 in
        --short) args+=(--work-seconds 60) ;;
        --build) build_dir=${2:?--build needs a folder}; shift ;;
        --work-seconds | --csv | --events | --perf | --task | --preparation | --audio-lead | \
            --live-clients)
            args+=("$1" "${2:?$1 needs a value}"); shift ;;
        --audio-latency)
            audio_latency=${2:?--audio-latency needs a value}
            [[ $audio_latency =~ ^[0-9]+$ ]] || { echo "$0: --audio-latency takes ms" >&2; exit 2; }
            args+=("$1" "$2"); shift ;;
        --keep) keep=1 ;;
        --no-realtime) args+=("$1") ;;
        --busy-window) busy_window=1 ;;
        -h | --help) sed -n '2,24p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "$0: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

# shellcheck source-path=SCRIPTDIR source=../tests/support/headless-session.sh
source "$source_dir/tests/support/headless-session.sh"
if tool=$(missing_tool cmake ninja Xvfb xdotool socat pulseaudio pactl parec pacat paplay sox \
    python3); then
    echo "$0: $tool is missing (scripts/setup-deps.sh installs it)" >&2
    exit 2
fi

if [[ ! -f $build_dir/build.ninja ]]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$build_dir" --target veltaro kronel -j2 >&2
if ((busy_window)); then
    cmake --build "$build_dir" --target veltaro_busy_window_preload -j2 >&2 ||
        { echo "$0: --busy-window needs the tests built (VELTARO_BUILD_TESTS=ON)" >&2; exit 2; }
    args+=(--busy-window "$build_dir/lib/libveltaro_busy_window_preload.so")
fi
if [[ ! -f $build_dir/probes/build.ninja ]]; then
    cmake -S "$here/probes" -B "$build_dir/probes" -G Ninja >&2
fi
cmake --build "$build_dir/probes" -j2 >&2

# The session: a display, a sound server with a null sink, the serial line and its
# recorder; roundbench.run starts the program in it and measures.
set_up_failed() {
    echo "bench: the run failed: $*" >&2
    exit 2
}
session_begin
if ((keep)); then
    # shellcheck disable=SC2034  # read by the exit hook
    kept=$(mktemp -d "${TMPDIR:-/tmp}/veltaro-bench-XXXXXX")
    # shellcheck disable=SC2016  # expanded when the hook runs
    session_at_exit 'cp -a "$SESSION_DIR"/. "$kept" && echo "bench: recordings kept in $kept" >&2'
fi
start_xvfb 1280x1024x24 || set_up_failed "Xvfb did not start"
start_pulse_null_sink || set_up_failed "the sound server did not start"
if ((audio_latency > 0)); then
    add_pulse_delayed_sink late "$audio_latency" || set_up_failed "the delayed sink did not load"
fi
realtime_recorders
start_serial_pair || set_up_failed "socat did not create the pseudo-terminals"
record_serial_line "$SESSION_DIR/serial.txt" || set_up_failed "the serial line's recorder did not start"
program_environment "$SESSION_DIR/tones"
reserve_port || set_up_failed "no free port for the live page"
export VELTARO_FAI_VOICE_DIR=$SESSION_DIR/fai-tones

status=0
PYTHONPATH="$here:$HEADLESS_SUPPORT_DIR${PYTHONPATH:+:$PYTHONPATH}" python3 -m roundbench.run \
    --binary "$build_dir/bin/veltaro" --sound-probe "$build_dir/probes/sound-latency" \
    --write-times "$build_dir/probes/libwrite-times.so" \
    --session "$SESSION_DIR" "${args[@]}" || status=$?
exit $status
