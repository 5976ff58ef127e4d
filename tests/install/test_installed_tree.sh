#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what landed there: the program
# and the control library with its soname, the voice pack, the glyphs, the desktop
# entry, the headers and the CMake package. Then a host project outside the source
# tree is built against the prefix and creates a Clock from it, and the installed
# test container and program are started to see that they find the installed library
# by themselves.
#
# Usage: test_installed_tree.sh <build dir> <outside project source dir>
set -euo pipefail

readonly BUILD=${1:?build dir}
readonly OUTSIDE=${2:?outside project}

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
session_begin
readonly WORK=$SESSION_DIR

# Each missing piece is told and counted; the check fails at the end, having told all.
failures=0
fault() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
expect_file() {
    [[ -e $PREFIX/$1 ]] || fault "not installed: $1"
}

readonly PREFIX=$WORK/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || {
    cat "$WORK/install.log"
    echo "FAIL: cmake --install"
    exit 1
}

# lib, or lib/<arch> when the build was configured for /usr.
library=$(find "$PREFIX" -name 'libkronel.so.1.0.0.2' -type f -print -quit)
if [[ -z $library ]]; then
    fault "not installed: libkronel.so.1.0.0.2"
else
    libdir=$(dirname "$library")
    soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [[ $soname == libkronel.so.1 ]] || fault "soname is '$soname', not libkronel.so.1"
    [[ -L $libdir/libkronel.so.1 && -L $libdir/libkronel.so ]] ||
        fault "libkronel.so.1 and libkronel.so are not links beside the library"
fi
for file in bin/veltaro bin/kronel-testcon bin/veltaro-results bin/veltaro-draw \
    share/veltaro/voicepack/10secondi.wav "share/veltaro/voicepack/Sirena di nave.wav" \
    "share/veltaro/voicepack/FINE ATTERRAGGIO.wav" share/veltaro/voicepack/BEEP3SEC.WAV \
    share/veltaro/fai-voicepacks/it/horn.wav share/veltaro/fai-voicepacks/en/count_5.wav \
    share/kronel/glyphs/glyph01.png share/kronel/glyphs/editpointer.png \
    share/applications/veltaro.desktop share/icons/hicolor/scalable/apps/veltaro.svg \
    share/icons/hicolor/48x48/apps/veltaro.png \
    include/kronel/kronel/core/ClockMembers.h \
    include/kronel/platform/component/ComponentHost.h; do
    expect_file "$file"
done
config=$(find "$PREFIX" -path '*/cmake/Kronel/KronelConfig.cmake' -print -quit)
[[ -n $config && -f $(dirname "$config")/KronelConfigVersion.cmake ]] ||
    fault "no CMake package Kronel with its version file"
[[ $(find "$PREFIX/share/veltaro/voicepack" -iname '*.wav' | wc -l) -ge 23 ]] ||
    fault "the voice pack is incomplete"

# A host outside the tree: find_package(Kronel), Kronel::kronel, a Clock by its id.
if ! cmake -S "$OUTSIDE" -B "$WORK/outside" -G Ninja -DCMAKE_PREFIX_PATH="$PREFIX" \
    >"$WORK/outside.log" 2>&1 || ! cmake --build "$WORK/outside" >>"$WORK/outside.log" 2>&1; then
    tail -30 "$WORK/outside.log"
    fault "the outside project does not build against the installed package"
elif ! COMPONENT_REGISTRY=$WORK/host-registry.ini QT_QPA_PLATFORM=offscreen \
    "$WORK/outside/kronel_host"; then
    fault "the outside host could not use the Clock"
fi

# The installed test container finds the installed library by itself too.
testcon=$(printf 'new\nget Tipo\n' | env -u COMPONENT_REGISTRY HOME="$WORK" XDG_CONFIG_HOME="$WORK" \
    QT_QPA_PLATFORM=offscreen "$PREFIX/bin/kronel-testcon" 2>&1) || true
[[ $testcon == *"Tipo = 1"* ]] || fault "the installed kronel-testcon could not create a Clock: $testcon"

# The installed program registers the installed library on its first start. It shows
# its about box and waits, so it is stopped once the registry names the library.
COMPONENT_REGISTRY=$WORK/veltaro-registry.ini QT_QPA_PLATFORM=offscreen VELTARO_COM1=/dev/null \
    "$PREFIX/bin/veltaro" >"$WORK/veltaro.log" 2>&1 &
VELTARO_PID=$!
session_track "$VELTARO_PID"
registered=
for _ in $(seq 100); do
    registered=$(sed -n 's/^Library=//p' "$WORK/veltaro-registry.ini" 2>/dev/null) || true
    [[ -n $registered ]] && break
    kill -0 "$VELTARO_PID" 2>/dev/null || break
    sleep 0.1
done
if [[ -z $registered || $(realpath "$registered") != $(realpath "${library:-none}") ]]; then
    tail -20 "$WORK/veltaro.log"
    fault "the installed program registered '${registered}', not its installed library"
fi

if ((failures > 0)); then
    exit 1
fi
echo "PASS: installed tree complete; an outside host and the installed program use it"
