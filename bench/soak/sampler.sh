#!/usr/bin/env bash
# Samples a process's CPU time and memory every N seconds until it ends.
# Usage: sampler.sh <pid> <interval s> <log>
# Each line: <unix time> <user+system CPU s> <RSS kB> <threads> <open fds>
set -euo pipefail
readonly PID=$1 INTERVAL=$2 LOG=$3
readonly TICKS=$(getconf CLK_TCK)
while [[ -r /proc/$PID/stat ]]; do
    # Fields 14 and 15 (utime, stime) counted after the parenthesised name.
    rest=$(sed 's/^.*) //' "/proc/$PID/stat")
    read -r -a fields <<<"$rest"
    cpu_ticks=$((fields[11] + fields[12]))
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$PID/status")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$PID/status")
    fds=$(ls "/proc/$PID/fd" 2>/dev/null | wc -l)
    printf '%s %s %s %s %s\n' "$(date +%s.%N | cut -c1-14)" \
        "$(awk -v t="$cpu_ticks" -v h="$TICKS" 'BEGIN {printf "%.2f", t / h}')" \
        "$rss" "$threads" "$fds" >>"$LOG"
    sleep "$INTERVAL"
done
