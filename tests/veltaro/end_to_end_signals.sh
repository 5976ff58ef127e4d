#!/usr/bin/env bash
# End to end: the real program under Xvfb with a pseudo-terminal pair as COM1, ended
# by SIGTERM, SIGINT and SIGHUP in turn. Each must end it as Yes in the close prompt
# does: exit status 0, and the serial port's lock file gone with the port. Then a lock
# file the program cannot take (held on another machine) keeps the port shut: the
# program still comes up, and nothing reaches the line.
#
# Usage: end_to_end_signals.sh <veltaro binary>
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

readonly BINARY=${1:?veltaro binary}

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool python3
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
session_begin

# QSerialPort's lock: LCK.. and the device path with "/" as "_", in the first lock
# folder this user may write.
lock_file() {
    local dir name
    name="LCK..$(tr / _ <<<"${SERIAL_PORT#/dev/}")"
    for dir in /var/lock /etc/locks /var/spool/locks /var/spool/uucp "${TMPDIR:-/tmp}"; do
        if [[ -r $dir && -w $dir ]]; then
            echo "$dir/$name"
            return 0
        fi
    done
    return 1
}

# start_program_until_about_box <log name>: starts the program; sets VELTARO_PID.
start_program_until_about_box() {
    start_program "$BINARY"
    wait_for_window 150 --pid "$VELTARO_PID" --name "^Informazioni su Veltaro$" >/dev/null ||
        fail "$1: the about box did not appear"
}

start_xvfb 1024x768x24 || fail "Xvfb did not start"
start_serial_pair || fail "socat did not create the pseudo-terminals"
record_serial_line "$SESSION_DIR/serial.txt" || fail "the serial line's recorder did not start"
LOCK=$(lock_file) || fail "no lock folder to look in"
# A program that dies without freeing its port, or the held lock below, must not
# outlive the check.
session_at_exit 'rm -f "$LOCK"'

for signal in TERM INT HUP; do
    start_program_until_about_box "SIG$signal"
    [[ -e $LOCK ]] || fail "SIG$signal: the open port has no lock file $LOCK"
    kill -s "$signal" "$VELTARO_PID"
    wait_for 50 eval '! kill -0 "$VELTARO_PID" 2>/dev/null' ||
        fail "SIG$signal: the program did not end"
    status=0
    wait "$VELTARO_PID" || status=$?
    ((status == 0)) || fail "SIG$signal: the program ended with status $status"
    [[ ! -e $LOCK ]] || fail "SIG$signal: the lock file $LOCK is left behind"
done

# A lock from another machine: its process cannot be checked, so it is not stale.
printf '%s\n%s\n%s\n' 4242 veltaro elsewhere.invalid >"$LOCK"
bytes_before=$(serial_hex "$SESSION_DIR/serial.txt")
start_program_until_about_box "a held lock"
sleep 1
kill -0 "$VELTARO_PID" 2>/dev/null || fail "a held lock: the program ended"
[[ $(serial_hex "$SESSION_DIR/serial.txt") == "$bytes_before" ]] ||
    fail "a held lock: the line received bytes"
kill -s TERM "$VELTARO_PID"
status=0
wait "$VELTARO_PID" || status=$?
((status == 0)) || fail "a held lock: the program ended with status $status"
[[ -e $LOCK ]] || fail "a held lock: the program removed a lock it did not hold"
echo "PASS: SIGTERM, SIGINT and SIGHUP end the program with 0 and free the port's lock"
