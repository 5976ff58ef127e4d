#!/usr/bin/env bash
# The live page under load: the same F3K round (A10) of the real program twice through
# run-round.sh, first with the page served and no clients, then with N WebSocket clients
# on it from loopback addresses (bounded: at most 1000, connected before START, closed at
# the end). Prints each run's table, then the two side by side: each second's update lag
# at the clients (p50, p99 after the second), the serial line's lag p99 and how far it
# moved, the program's CPU and peak memory.
#
# Usage: bench/live-clients.sh [--clients N] [--work-seconds S] [--preparation MIN]
#                              [--classic] [--build DIR] [--out DIR]
#   --clients N       the clients of the second run (default 1000)
#   --work-seconds S  seconds of working time measured after the preparation (default 30)
#   --preparation MIN the round's preparation, measured whole (default 2)
#   --classic         the classic round instead (30 s preparation), started by START alone:
#                     no choice in the F3K panel, whose clicks a starved X server may lose
#   --out DIR         keeps both tables as CSV there (default: a temporary folder)
# Exit status 0 when every client was admitted, the update's p99 behind the serial line
# is within 50 ms and the serial lag p99 moved by less than 2 ms, 1 when not, 2 on a
# failed run.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
clients=1000
preparation=2
classic=0
work_seconds=30
out=
build=()
while [[ $# -gt 0 ]]; do
    case $1 in
        --clients) clients=${2:?--clients needs a number}; shift ;;
        --work-seconds) work_seconds=${2:?--work-seconds needs a number}; shift ;;
        --preparation) preparation=${2:?--preparation needs minutes}; shift ;;
        --classic) classic=1 ;;
        --build) build=(--build "${2:?--build needs a folder}"); shift ;;
        --out) out=${2:?--out needs a folder}; shift ;;
        -h | --help) sed -n '2,20p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "$0: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
if ! [[ $clients =~ ^[0-9]+$ ]] || ((clients < 1 || clients > 1000)); then
    echo "$0: --clients takes 1 to 1000" >&2
    exit 2
fi
round=(--task A10 --preparation "$preparation")
((classic)) && round=()
if [[ -z $out ]]; then
    out=$(mktemp -d "${TMPDIR:-/tmp}/veltaro-live-bench-XXXXXX")
fi
mkdir -p "$out"

for n in 0 "$clients"; do
    echo "== the round with $n live clients" >&2
    status=0
    "$here/run-round.sh" "${round[@]}" --work-seconds "$work_seconds" --live-clients "$n" \
        --csv "$out/clients-$n.csv" "${build[@]}" || status=$?
    ((status < 2)) || exit 2
done

python3 - "$out/clients-0.csv" "$out/clients-$clients.csv" "$clients" <<'PYTHON'
import csv
import sys

def table(path):
    with open(path) as f:
        return {(row["section"], row["measure"]): row["value"] for row in csv.DictReader(f)}

alone, loaded, clients = table(sys.argv[1]), table(sys.argv[2]), sys.argv[3]
figure = lambda t, section, measure: float(t[(section, measure)])
rows = [
    ("live page", "clients connected"), ("live page", "updates received"),
    ("live page", "updates missing"), ("live page", "update lag p50 ms"),
    ("live page", "update lag p99 ms"), ("live page", "update lag max ms"),
    ("live page", "behind the serial line p50 ms"), ("live page", "behind the serial line p99 ms"),
    ("display", "lag p50 ms"), ("display", "lag p99 ms"), ("display", "lag max ms"),
    ("display", "missing seconds"), ("resources", "cpu % of one core, START to end"),
    ("resources", "peak rss MB"),
]
print("%-44s %12s %12s" % ("", "no clients", "%s clients" % clients))
for section, measure in rows:
    print("%-44s %12s %12s" % (section + ": " + measure, alone.get((section, measure), ""),
                               loaded.get((section, measure), "")))
moved = figure(loaded, "display", "lag p99 ms") - figure(alone, "display", "lag p99 ms")
behind99 = figure(loaded, "live page", "behind the serial line p99 ms")
admitted = figure(loaded, "live page", "clients connected") == float(clients)
print("%-44s %12s %12.1f" % ("display: lag p99 moved by ms", "", moved))
met = admitted and behind99 <= 50 and abs(moved) < 2
print("targets: every client admitted, p99 behind the serial line <= 50 ms, serial lag p99"
      " moved < 2 ms: %s" % ("met" if met else "MISSED"))
sys.exit(0 if met else 1)
PYTHON
