#!/usr/bin/env bash
# Writes the default voice pack: every WAV file the round cues play, with exactly the
# names (and letter case) the program asks for. Italian speech from espeak-ng, beeps
# and the ship's horn from sox (sound-tools.sh); running it again changes nothing.
#
# Usage: make-voicepack.sh OUTDIR
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 OUTDIR" >&2
    exit 2
fi
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source-path=SCRIPTDIR source=sound-tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/sound-tools.sh"
check_tools
mkdir -p "$out"

speak() {  # speak NAME TEXT
    speak_in it "$1" "$2"
}

speak "10secondi.wav" "dieci secondi"
speak "5.wav" "cinque"
speak "4.wav" "quattro"
speak "3.wav" "tre"
speak "2.wav" "due"
speak "1.wav" "uno"

minutes=(zero "un minuto" "due minuti" "tre minuti" "quattro minuti" "cinque minuti"
    "sei minuti" "sette minuti" "otto minuti" "nove minuti")
for n in 9 8 7 6 5 4 3 2 1; do
    speak "to${n}minuti.wav" "${minutes[$n]}"
done
speak "to30secondi.wav" "trenta secondi"
speak "atterraggio30secondi.wav" "atterraggio trenta secondi"
speak "FINE ATTERRAGGIO.wav" "fine atterraggio"
speak "preparazione30secondi.wav" "preparazione trenta secondi"

# The minute beep, the short beeps of the last ZOK seconds and the long one that ends
# the ZOK preparation.
tone "beepTo.wav" synth 0.4 sine 880 vol 0.8
tone "BEEPZOK.WAV" synth 0.25 sine 1000 vol 0.8
tone "BEEP3SEC.WAV" synth 1.0 sine 1200 vol 0.8

horn "Sirena di nave.wav"

echo "voice pack written to $out"
