#!/usr/bin/env bash
# Samples a contest store's size on the disk and the bytes a process has written to the
# storage every N seconds until the process ends.
# Usage: store_sampler.sh <pid> <store> <interval s> <log>
# Each line: <unix time> <store bytes> <write-ahead log bytes> <process write_bytes>
set -euo pipefail
readonly PID=$1 STORE=$2 INTERVAL=$3 LOG=$4
size() { stat -c %s "$1" 2>/dev/null || echo 0; }
while [[ -r /proc/$PID/io ]]; do
    written=$(awk '/^write_bytes:/ {print $2}' "/proc/$PID/io" 2>/dev/null || echo 0)
    printf '%s %s %s %s\n' "$(date +%s.%N | cut -c1-14)" "$(size "$STORE")" \
        "$(size "$STORE-wal")" "${written:-0}" >>"$LOG"
    sleep "$INTERVAL"
done
