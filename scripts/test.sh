#!/usr/bin/env bash
# Builds everything with its tests and runs them all, with a private PulseAudio server
# whose only output is a null sink, so the sound tests can hear what is played.
# Exits non-zero when the build or any test fails. Arguments go to ctest.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELTARO_BUILD_DIR:-$root/build}
jobs=${VELTARO_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTARO_BUILD_TESTS=ON
cmake --build "$build" -j "$jobs"

# The sound tests hear what is played through a private server's null sink; the server
# dies with this script.
# shellcheck source-path=SCRIPTDIR source=../tests/support/headless-session.sh
source "$root/tests/support/headless-session.sh"
session_begin
if ! start_pulse_null_sink; then
    echo "$0: the test sound server did not start:" >&2
    cat "$SESSION_DIR/pulse.log" >&2 || true
    exit 1
fi

# In parallel, one test per core: the tests that play into the one null sink hold the
# pulse-null-sink resource lock, so ctest runs those one at a time.
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
