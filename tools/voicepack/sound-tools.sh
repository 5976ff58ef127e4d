# shellcheck shell=bash
# Sourced by the voice pack generators: speech from espeak-ng and tones from sox, all
# 16-bit PCM mono at 44100 Hz, each starting at its first audible moment (pilots time by
# it) and ending with a little silence. The same tools give the same bytes.
#
# Needs `out` (the folder written) and `work` (a scratch folder) set by the caller.

# check_tools: fails with a hint when espeak-ng or sox is missing.
check_tools() {
    local tool
    for tool in espeak-ng sox; do
        if ! command -v "$tool" >/dev/null; then
            echo "$0: $tool is missing (scripts/setup-deps.sh installs it)" >&2
            return 1
        fi
    done
}

# -D: no dither, which would add random noise and make every run differ.
format=(-D -r 44100 -c 1 -b 16 -e signed-integer)
# Cut the silence at both ends, then leave 0.15 s at the end so the tail is not lost.
trim=(silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse pad 0 0.15)

# finish RAW NAME: trims and converts RAW into $out/NAME, replacing it atomically.
finish() {
    sox "$1" "${format[@]}" "$work/next.wav" "${trim[@]}"
    mv -f "$work/next.wav" "$out/$2"
}

# speak_in VOICE NAME TEXT: TEXT spoken by espeak-ng's VOICE into $out/NAME. The "--"
# keeps a text that starts with a dash (a pilot's name, say) from reading as an option.
speak_in() {
    espeak-ng -v "$1" -s 165 -w "$work/speech.wav" -- "$3"
    finish "$work/speech.wav" "$2"
}

# tone NAME SOX-SYNTH-ARGS...: a synthesised sound into $out/NAME.
tone() {
    local name=$1
    shift
    sox -n "${format[@]}" "$work/tone.wav" "$@"
    finish "$work/tone.wav" "$name"
}

# horn NAME: a ship's horn, two low, rough notes a fifth apart, a short swell and a long
# fade.
horn() {
    sox -n -D -r 44100 -c 2 -b 16 "$work/horn.wav" \
        synth 2.5 sawtooth 147 sawtooth 220 remix - lowpass 1400 \
        fade q 0.03 2.5 0.6 norm -2
    finish "$work/horn.wav" "$1"
}
