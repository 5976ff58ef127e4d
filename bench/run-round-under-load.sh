#!/usr/bin/env bash
# Runs the same round (bench/run-round.sh and its options) four times in one run: quiet,
# under stress-ng --cpu with twice the machine's cores at normal priority, under the
# same load without the right to real-time scheduling (--no-realtime), and under the same
# load with the user-interface thread held busy 2 s of every 5 (--busy-window); then
# prints the four tables side by side, with the scheduling the program obtained in each.
# With VELTARO_BENCH_KEEP=DIR each run's table and its events (every expected message and
# sound with its lag) are kept there. The
# machine's other load is not stopped: a shared machine's "quiet" run is only as quiet as
# it is, so compare the columns of one run, never runs of different times.
#
# Usage: bench/run-round-under-load.sh [run-round.sh option...]
#   e.g. bench/run-round-under-load.sh --task A10 --short
# stress-ng comes with scripts/setup-deps.sh. Exit status 2 on a failed run, else 0.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v stress-ng >/dev/null || { echo "$0: stress-ng is missing (scripts/setup-deps.sh)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/veltaro-load-XXXXXX")
stress_pid=
end_load() {
    if [[ -n $stress_pid ]]; then
        kill "$stress_pid" 2>/dev/null || true
        wait "$stress_pid" 2>/dev/null || true
        stress_pid=
    fi
}
trap 'end_load; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM

# run <name> <extra option...>: one round; a missed target is a result, not a failure.
run() {
    local status=0
    "$here/run-round.sh" "${@:2}" --csv "$work/$1.csv" --events "$work/$1-events.csv" \
        >"$work/$1.txt" || status=$?
    if [[ -n ${VELTARO_BENCH_KEEP:-} ]]; then
        mkdir -p "$VELTARO_BENCH_KEEP" && cp "$work/$1".* "$work/$1"-* "$VELTARO_BENCH_KEEP"/ 2>/dev/null || true
    fi
    ((status <= 1)) || { cat "$work/$1.txt" >&2; echo "$0: the $1 run failed" >&2; exit 2; }
}

workers=$((2 * $(nproc)))
echo "bench: quiet run" >&2
run quiet "$@"
echo "bench: loaded runs, stress-ng --cpu $workers" >&2
stress-ng --cpu "$workers" --quiet &
stress_pid=$!
sleep 5  # the load up to speed before the round starts
run loaded "$@"
run loaded-no-rt "$@" --no-realtime
run loaded-busy "$@" --busy-window
end_load

python3 - "$work" quiet loaded loaded-no-rt loaded-busy <<'PYTHON'
import csv
import os
import sys

work, names = sys.argv[1], sys.argv[2:]
tables = []
for name in names:
    with open(os.path.join(work, name + ".csv")) as f:
        tables.append({(row["section"], row["measure"]): row for row in csv.DictReader(f)})
keys = list(tables[0])
width = max(len(measure) for _, measure in keys)
print("%-12s %-*s %s" % ("", width, "", " ".join("%22s" % n for n in names)))
for section, measure in keys:
    values = [t.get((section, measure), {}).get("value", "") for t in tables]
    if section == "run" and measure == "scheduling":
        for name, value in zip(names, values):
            print("%-12s %-*s %s: %s" % (section, width, measure, name, value))
        continue
    print("%-12s %-*s %s" % (section, width, measure, " ".join("%22s" % v[:22] for v in values)))
PYTHON
