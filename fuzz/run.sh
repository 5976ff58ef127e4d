#!/usr/bin/env bash
# Runs the fuzz targets one after another (or side by side with --parallel), each from
# a copy of its seed corpus, and keeps each log.
#
# Usage: run.sh [--runs N] [--max-seconds S] [--parallel] [--jobs J]
#               <fuzz build dir> <work dir> [target...]
#   --jobs J  shares each target's N runs among J processes that feed one corpus
#   target    fuzz_clock_text, fuzz_mouse_editing, fuzz_saved_properties or
#             fuzz_contest_csv (default: all)
# Crashes are written as <work dir>/<target>/crash-*; add the input to corpus/<target>/
# (and a test) once the fault is fixed.
set -u
runs=10000000
max_seconds=0
parallel=false
jobs=1
while (($#)); do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --max-seconds) max_seconds=$2; shift 2 ;;
        --parallel) parallel=true; shift ;;
        --jobs) jobs=$2; shift 2 ;;
        *) break ;;
    esac
done
# Absolute paths: each target runs from inside its own working folder.
BUILD=$(realpath "${1:?fuzz build dir}")
mkdir -p "${2:?work dir}"
WORK=$(realpath "$2")
readonly BUILD WORK
shift 2
targets=("$@")
((${#targets[@]})) || targets=(fuzz_clock_text fuzz_mouse_editing fuzz_saved_properties fuzz_contest_csv)
HERE=$(cd "$(dirname "$0")" && pwd)
readonly HERE
# A small quarantine still catches a use after free soon after the free; without the
# allocation stacks (a crash keeps its own stack, and its input reproduces it with them)
# the resident memory stays flat over millions of runs.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:thread_local_quarantine_size_kb=64:malloc_context_size=0}
export QT_QPA_PLATFORM=offscreen

# Twenty notifications show any path of the editing; longer inputs only cost time.
max_len_of() {
    case $1 in
        fuzz_mouse_editing) echo 64 ;;
        *) echo 0 ;;
    esac
}

fuzz() {
    local target=$1 status executed logs=fuzz.log
    local options=(-max_total_time="$max_seconds" -max_len="$(max_len_of "$target")" -print_final_stats=1)
    if ((jobs > 1)); then
        # Each job writes its own fuzz-<n>.log beside the corpus they share.
        options+=(-jobs="$jobs" -workers="$jobs" -runs=$(((runs + jobs - 1) / jobs)))
        logs='fuzz-*.log'  # fuzz.log repeats each one as its job ends
    else
        options+=(-runs="$runs")
    fi
    mkdir -p "$WORK/$target/corpus"
    cp -n "$HERE/corpus/$target"/* "$WORK/$target/corpus/"
    (cd "$WORK/$target" && "$BUILD/bin/$target" "${options[@]}" corpus >fuzz.log 2>&1)
    status=$?
    # shellcheck disable=SC2086  # $logs is a pattern
    executed=$(awk '/^stat::number_of_executed_units/ {n += $2} END {print n + 0}' "$WORK/$target"/$logs)
    echo "$target: exit $status, $executed runs, $(find "$WORK/$target" -maxdepth 1 -name 'crash-*' | wc -l) crashes"
}

for target in "${targets[@]}"; do
    if $parallel; then
        fuzz "$target" &
    else
        fuzz "$target"
    fi
done
wait
