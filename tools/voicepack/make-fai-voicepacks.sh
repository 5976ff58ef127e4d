#!/usr/bin/env bash
# Writes the voice packs of the F3K rounds: OUTDIR/it and OUTDIR/en, one WAV file per
# cue name the rounds sound ("count_5.wav", "minutes_left_3.wav", "horn.wav", ...).
# Speech from espeak-ng in each language; the horn and task C's launch beeps are the
# same in both. Running it again changes nothing.
#
# Usage: make-fai-voicepacks.sh OUTDIR
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 OUTDIR" >&2
    exit 2
fi
readonly root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source-path=SCRIPTDIR source=sound-tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/sound-tools.sh"
check_tools

# The longest working time is 15 minutes, so at most 14 whole minutes are called.
readonly MOST_MINUTES_CALLED=14

# pack VOICE: writes $root/VOICE from the arrays numbers, minute_calls and the texts.
pack() {
    out=$root/$1
    mkdir -p "$out"
    local n
    for n in $(seq 1 10); do
        speak_in "$1" "count_$n.wav" "${numbers[$n]}"
    done
    for n in $(seq 1 "$MOST_MINUTES_CALLED"); do
        speak_in "$1" "minutes_left_$n.wav" "${minute_calls[$n]}"
    done
    speak_in "$1" "seconds_30.wav" "$thirty_seconds"
    speak_in "$1" "seconds_20.wav" "$twenty_seconds"
    speak_in "$1" "test_window_start.wav" "$test_window"
    speak_in "$1" "no_fly_start.wav" "$no_fly"
    speak_in "$1" "landing_end.wav" "$landing_over"
    horn "horn.wav"
    # Task C's launch signal: a beep on each of its three seconds, the last one higher.
    tone "launch_count_3.wav" synth 0.3 sine 1000 vol 0.8
    tone "launch_count_2.wav" synth 0.3 sine 1000 vol 0.8
    tone "launch_count_1.wav" synth 0.6 sine 1500 vol 0.8
}

numbers=(zero uno due tre quattro cinque sei sette otto nove dieci)
minute_calls=(zero "un minuto")
for n in $(seq 2 "$MOST_MINUTES_CALLED"); do
    minute_calls+=("$n minuti")
done
thirty_seconds="trenta secondi" twenty_seconds="venti secondi"
test_window="voli di prova" no_fly="divieto di volo" landing_over="fine atterraggio"
pack it

numbers=(zero one two three four five six seven eight nine ten)
minute_calls=(zero "one minute")
for n in $(seq 2 "$MOST_MINUTES_CALLED"); do
    minute_calls+=("$n minutes")
done
thirty_seconds="thirty seconds" twenty_seconds="twenty seconds"
test_window="test flights" no_fly="no fly" landing_over="landing time over"
pack en

echo "voice packs written to $root/it and $root/en"
