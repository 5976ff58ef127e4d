#!/usr/bin/env bash
# Builds the program and everything it speaks with, and starts it.
#
# The voice packs (the classic round's and the F3K rounds') are generated into the build
# folder once, and again only when their generators change; the program finds them beside
# itself. VELTARO_SOUND_DIR names a folder of recorded sounds that takes their place for
# the cues it holds. Arguments are passed on to the program.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELTARO_BUILD_DIR:-$root/build}
jobs=${VELTARO_JOBS:-$(nproc)}

"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only what the program needs, so a test that does not build cannot keep it from running.
cmake --build "$build" -j "$jobs" --target veltaro kronel voicepack fai-voicepacks

program=$build/bin/veltaro
if [[ ! -x $program ]]; then
    echo "$0: the build made no program at $program" >&2
    exit 1
fi
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    echo "$0: no display; run it on a desktop, or under xvfb-run -a" >&2
    exit 1
fi
exec "$program" "$@"
