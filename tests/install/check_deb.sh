#!/usr/bin/env bash
# Installs the Debian packages on this machine as a user would (apt-get install ./…),
# starts the installed program under Xvfb with a private PulseAudio server whose only
# output is a null sink, presses OK and START, and checks that the "10 seconds" cue
# of the preparation is heard with the samples of the installed voice pack (a missing
# file would sound the built-in alert tone instead). With kronel-dev among them, a host
# project is built against the installed package first. Removes the packages again.
#
# Run as root: check_deb.sh <package.deb>...   (from the build folder: ./veltaro_*.deb)
# Takes about half a minute: the cue comes 20 seconds after START.
set -euo pipefail

if [[ $# -eq 0 ]]; then
    echo "usage: $0 <package.deb>..." >&2
    exit 2
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "$0: installing packages needs root" >&2
    exit 2
fi
# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
if tool=$(missing_tool Xvfb xdotool socat pulseaudio pactl parec python3); then
    echo "$0: $tool is missing (scripts/setup-deps.sh)" >&2
    exit 2
fi

debs=()
names=()
for deb in "$@"; do
    debs+=("$(realpath "$deb")")
    names+=("$(dpkg-deb -f "$deb" Package)")
done

session_begin
remove_packages() {
    echo "Removing: ${names[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q "${names[@]}" \
        >"$SESSION_DIR/remove.log" 2>&1 || tail -5 "$SESSION_DIR/remove.log"
}
session_at_exit remove_packages

echo "Installing: ${debs[*]}"
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${debs[@]}" \
    >"$SESSION_DIR/install.log" 2>&1 || {
    tail -20 "$SESSION_DIR/install.log"
    fail "apt-get install"
}
command -v veltaro >/dev/null || fail "no veltaro on the PATH after installing"
readonly CUE=/usr/share/veltaro/voicepack/10secondi.wav
[[ -f $CUE ]] || fail "no installed voice pack at $(dirname "$CUE")"

# With the development package, a host project builds against the system's Kronel.
if [[ $(dpkg-query -W -f='${Status}' kronel-dev 2>/dev/null || true) == "install ok installed" ]]; then
    outside=$(dirname "$(realpath "$0")")/outside
    host=$SESSION_DIR/outside
    { cmake -S "$outside" -B "$host" -G Ninja && cmake --build "$host"; } >"$host.log" 2>&1 ||
        { tail -20 "$host.log"; fail "a host does not build against kronel-dev"; }
    COMPONENT_REGISTRY=$SESSION_DIR/host-registry.ini QT_QPA_PLATFORM=offscreen "$host/kronel_host" ||
        fail "a host built against kronel-dev could not use the Clock"
    echo "ok: a host project builds against kronel-dev and creates a Clock"
fi

# A fresh user: no registry, no sound folder chosen, nothing from a build tree.
export HOME=$SESSION_DIR/home
export XDG_CONFIG_HOME=$HOME/.config XDG_RUNTIME_DIR=$SESSION_DIR/run
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset VELTARO_SOUND_DIR COMPONENT_REGISTRY QT_QPA_PLATFORM

start_xvfb 1280x1024x24 || fail "Xvfb did not start"
start_serial_pair || fail "socat did not create the serial line"
# Mono, like the voice pack, so the sink's monitor gives back the cue's samples unmixed.
start_pulse_null_sink channels=1 || fail "the sound server did not start"

VELTARO_COM1=$SERIAL_PORT veltaro >"$SESSION_DIR/veltaro.log" 2>&1 &
readonly VELTARO_PID=$!
session_track $VELTARO_PID

about=$(wait_for_window 150 --name "^Informazioni su") || fail "the about box did not appear"
echo "ok: the program started and shows its about box"
press "$about" about-ok
main=$(wait_for_window 100 --pid "$VELTARO_PID") || fail "the main window did not appear after OK"
grep -q "^Library=/usr/lib/.*libkronel" "$XDG_CONFIG_HOME/component-registry.ini" 2>/dev/null ||
    fail "the program did not register the installed control library"
echo "ok: the program registered $(sed -n 's/^Library=//p' "$XDG_CONFIG_HOME/component-registry.ini")"

# Everything the sink plays from here on, as raw 16-bit mono samples.
parec -d null.monitor --raw --format=s16le --rate=44100 --channels=1 >"$SESSION_DIR/heard.raw" &
session_track $!
sleep 2  # parec delivers its first bytes only after a second or two
press "$main" start
sleep 24  # the preparation reads 00.00.10 twenty seconds after START
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended during the preparation"

headless_python heard "$CUE" "$SESSION_DIR/heard.raw" "the installed 10secondi.wav" ||
    fail "the 10-second cue was not heard from the installed voice pack"
echo "PASS: the packages install, the program starts and speaks with its installed voice pack"
