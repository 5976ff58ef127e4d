#!/usr/bin/env bash
# What an attack on the live page leaves behind: the real program under Xvfb with the
# page served, its resident memory before, then the hostile clients of the browser test
# (tests/live/hostile_clients.py: paths out of the page, huge heads, thousands of
# WebSockets opened and ended, a crowd of 3000 connections) ROUNDS times over, and its
# memory again once they have gone and the guard's sweep has run (3 s).
#
# Usage: bench/live-attack-memory.sh [--rounds N] [--build DIR]
# Exit status 0 when the memory after is within 8 MB of before, 1 when not, 2 on a
# failed run.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
rounds=3
build=$root/build
while [[ $# -gt 0 ]]; do
    case $1 in
        --rounds) rounds=${2:?--rounds needs a number}; shift ;;
        --build) build=${2:?--build needs a folder}; shift ;;
        -h | --help) sed -n '2,10p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "$0: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
readonly binary=$build/bin/veltaro
[[ -x $binary ]] || { echo "no program at $binary (build it first)"; exit 2; }

# shellcheck source-path=SCRIPTDIR source=../tests/support/headless-session.sh
source "$root/tests/support/headless-session.sh"
session_begin
serve_live_page
port=$SESSION_PORT
open_main_window_on_serial_line "$binary"
wait_for 100 python3 -c "import socket; socket.create_connection(('127.0.0.1', $port))" ||
    { echo "the page was not served"; exit 2; }

rss_mb() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$VELTARO_PID/status"; }
sleep 2
before=$(rss_mb)
peak=$before
for ((i = 1; i <= rounds; ++i)); do
    python3 "$root/tests/live/hostile_clients.py" "$port" >"$SESSION_DIR/hostile.log" 2>&1 ||
        { echo "hostile clients, round $i: $(tail -2 "$SESSION_DIR/hostile.log")"; exit 2; }
    now=$(rss_mb)
    peak=$(python3 -c "print(max($peak, $now))")
done
sleep 3
after=$(rss_mb)
printf 'resident memory: %s MB before, %s MB at most between the attacks, %s MB after\n' \
    "$before" "$peak" "$after"
python3 -c "import sys; sys.exit(0 if $after - $before <= 8 else 1)"
