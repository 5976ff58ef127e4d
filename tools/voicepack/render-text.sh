#!/usr/bin/env bash
# Speaks one text (a pilot's name, "Round 2, group 3") into one WAV file, in the voice
# packs' format and trim, so that a call-up sounds like the cues around it. OUT appears
# whole or not at all.
#
# Usage: render-text.sh VOICE TEXT OUT
set -euo pipefail

if [[ $# -ne 3 ]]; then
    echo "usage: $0 VOICE TEXT OUT" >&2
    exit 2
fi
out=$(dirname "$3")
# Scratch beside OUT, so that the last step is a rename within one file system.
work=$(mktemp -d "$out/.render-XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source-path=SCRIPTDIR source=sound-tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/sound-tools.sh"
check_tools

speak_in "$1" "$(basename "$3")" "$2"
