# shellcheck shell=bash
# Sourced by the scripts that drive the real program without a desktop: a display, a
# serial line, a sound server and a component registry of their own, all in one scratch
# folder, and all of it gone again when the script exits, however it exits.
#
#   set -euo pipefail
#   source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
#   skip_unless_tools Xvfb socat xdotool python3
#   session_begin
#   start_xvfb 1280x1024x24 || fail "Xvfb did not start"
#
# Written for `set -euo pipefail`, which every script that sources it sets; sets no shell
# options itself. Its Python helpers are the package headless/ beside it.

HEADLESS_SUPPORT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

HEADLESS_PYTHON=(env "PYTHONPATH=$HEADLESS_SUPPORT_DIR${PYTHONPATH:+:$PYTHONPATH}" python3 -m)

# headless_python <module> <argument>...: runs one of the helpers in headless/.
headless_python() {
    "${HEADLESS_PYTHON[@]}" "headless.$1" "${@:2}"
}

# missing_tool <tool>...: prints the first tool not on the PATH; false when all are there.
missing_tool() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool"
            return 0
        fi
    done
    return 1
}

# skip_unless_tools <tool>...: a machine without them cannot run the check, which is not a
# failure of the program; 77 is what the tests' SKIP_RETURN_CODE tells ctest to skip on.
skip_unless_tools() {
    local tool
    if tool=$(missing_tool "$@"); then
        echo "SKIP: $tool not found"
        exit 77
    fi
}

# session_begin: the scratch folder (SESSION_DIR) and the exit trap that undoes the session.
# INT and TERM become an ordinary exit so that an interrupted or timed-out run also cleans up.
session_begin() {
    SESSION_DIR=$(mktemp -d)
    SESSION_PIDS=()
    SESSION_EXIT_HOOKS=()
    trap session_end EXIT
    trap 'exit 1' INT TERM
}

# session_track <pid>: a background process of this session, stopped by session_end.
session_track() {
    SESSION_PIDS+=("$1")
}

# session_at_exit <command>: runs once the session's processes have stopped and before the
# scratch folder goes, so it may still write its log there.
session_at_exit() {
    SESSION_EXIT_HOOKS+=("$1")
}

# session_end: stops only the processes this session started, never others of the same name
# (other sessions may run beside this one), then removes the scratch folder.
session_end() {
    local pid hook
    for pid in "${SESSION_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${SESSION_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    for hook in "${SESSION_EXIT_HOOKS[@]}"; do
        eval "$hook" || true
    done
    rm -rf "$SESSION_DIR"
}

# fail <message>: ends the check; the program's own log (veltaro.log in the scratch folder,
# where the scripts send its output) says most about why it failed.
fail() {
    echo "FAIL: $*"
    if [[ -f $SESSION_DIR/veltaro.log ]]; then
        sed 's/^/  veltaro: /' "$SESSION_DIR/veltaro.log" | tail -20
    fi
    exit 1
}

# wait_for <tenths of a second> <command...>: true as soon as the command is.
wait_for() {
    local tries=$1
    shift
    until "$@"; do
        ((tries-- > 0)) || return 1
        sleep 0.1
    done
}

# start_xvfb <width>x<height>x<depth>: a display of our own and exports DISPLAY. Xvfb picks
# a free number itself and writes it to fd 3, so parallel sessions never collide. An X
# server resets when its last client leaves, and drops every client still connecting then:
# a program started as the one before it ends, or as a window search disconnects, would
# find no display. keeps it up for the whole session.
start_xvfb() {
    Xvfb -displayfd 3 -noreset -screen 0 "$1" -nolisten tcp \
        3>"$SESSION_DIR/display" >"$SESSION_DIR/xvfb.log" 2>&1 &
    session_track $!
    wait_for 100 test -s "$SESSION_DIR/display" || return 1
    DISPLAY=":$(head -1 "$SESSION_DIR/display")"
    export DISPLAY
}

# reserve_port: a TCP port for a server of this session to listen on (the live page's),
# exported as SESSION_PORT and held for this session until it ends, across restarts of the
# program. Never one the kernel hands out to outgoing connections (ip_local_port_range):
# a port picked there can be taken between the pick and the server's listen by any
# connection on the machine, and a client's TIME_WAIT on it refuses the listen for a
# minute. A lock file per port, held open by this shell, keeps this user's sessions (of
# every checkout on the machine) off each other's port. False when no free port is found.
reserve_port() {
    local locks=/tmp/veltaro-session-ports-$EUID ephemeral_from tries=200 port
    read -r ephemeral_from _ </proc/sys/net/ipv4/ip_local_port_range
    ((ephemeral_from > 11000)) || return 1
    mkdir -p "$locks"
    while ((tries-- > 0)); do
        port=$((10000 + RANDOM % (ephemeral_from - 10000)))
        exec {SESSION_PORT_LOCK}>>"$locks/$port"
        if flock -n "$SESSION_PORT_LOCK" && headless_python ports free "$port"; then
            export SESSION_PORT=$port
            return 0
        fi
        exec {SESSION_PORT_LOCK}>&-
    done
    return 1
}

# serve_live_page: the live page turned on in the program's settings file (in the
# configuration store program_environment gives it), on a port reserved for this session
# (reserve_port, SESSION_PORT).
serve_live_page() {
    reserve_port || fail "no free port for the live page"
    mkdir -p "$SESSION_DIR/config/veltaro"
    printf '[live]\non=true\nport=%s\n' "$SESSION_PORT" >"$SESSION_DIR/config/veltaro/settings.ini"
}

# start_accessibility_bus: a session message bus of our own with the accessibility bus
# (AT-SPI) on it, and the program told to speak on it, so that a check reads its windows'
# texts as a screen reader does (headless/accessible.py); the bus's address is A11Y_ADDRESS.
start_accessibility_bus() {
    dbus-daemon --session --fork --print-address=3 --print-pid=4 \
        3>"$SESSION_DIR/bus.address" 4>"$SESSION_DIR/bus.pid" || return 1
    session_track "$(cat "$SESSION_DIR/bus.pid")"
    DBUS_SESSION_BUS_ADDRESS=$(cat "$SESSION_DIR/bus.address")
    export DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$SESSION_DIR/atspi.log" 2>&1 &
    session_track $!
    local tries=50
    until A11Y_ADDRESS=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress 2>/dev/null | sed "s/^('//; s/',)\$//") &&
        [[ -n $A11Y_ADDRESS ]]; do
        ((tries-- > 0)) || return 1
        sleep 0.1
    done
    export A11Y_ADDRESS
}

# start_serial_pair: two linked pseudo-terminals standing in for a serial cable. The program
# opens SERIAL_PORT as its COM1; the check reads or writes the far end, SERIAL_PEER.
start_serial_pair() {
    SERIAL_PORT=$SESSION_DIR/ttyA
    SERIAL_PEER=$SESSION_DIR/ttyB
    link_pseudo_terminals "$SERIAL_PORT" "$SERIAL_PEER"
}

# link_pseudo_terminals <port> <peer>: one more such cable, between the two paths (for a
# second port, named to the program by its VELTARO_COM<n>). False when they do not appear
# within five seconds; socat's messages are socat.log. After realtime_recorders socat, which
# carries every byte to the recorder, runs at their priority.
link_pseudo_terminals() {
    # shellcheck disable=SC2086  # the priority prefix is a command and its arguments
    ${RECORDER_PRIORITY:-} socat pty,raw,echo=0,link="$1" pty,raw,echo=0,link="$2" \
        2>>"$SESSION_DIR/socat.log" &
    session_track $!
    wait_for 50 test -e "$1" -a -e "$2"
}

# realtime_recorders: from here on the session's recorders run at real-time priority,
# ahead of a busy machine's compilers, so that what they timestamp is the program's
# lateness, not their own. Only root may; elsewhere they stay as they are. Exports
# RECORDER_PRIORITY, the command prefix, for recorders started from Python.
realtime_recorders() {
    if ((EUID == 0)) && command -v chrt >/dev/null 2>&1; then
        export RECORDER_PRIORITY="chrt -f 20"
    fi
}

# record_serial_line <file> [peer]: records everything that reaches the far end of the
# serial line (SERIAL_PEER, or the peer named) into <file>, each read timed on arrival
# (headless/serial_line.py reads it back). False when the recorder does not have the line
# open within five seconds.
record_serial_line() {
    # shellcheck disable=SC2086  # the priority prefix is a command and its arguments
    ${RECORDER_PRIORITY:-} "${HEADLESS_PYTHON[@]}" headless.serial_line record "${2:-$SERIAL_PEER}" "$1" &
    session_track $!
    # It creates the file only once it has the line open.
    wait_for 50 test -e "$1"
}

# serial_hex <file>: every byte of the serial line's recording so far, in hex.
serial_hex() {
    headless_python serial_line hex "$1"
}

# start_pulse_null_sink [null-sink argument...]: a sound server whose only output is a
# silent sink named "null" (its monitor is "null.monitor"), and exports PULSE_SERVER.
# Only the modules named here are loaded (-n), so the sink never suspends when idle; the
# server keeps its state in the scratch folder, not in the user's home or runtime folder.
# False when the server does not answer within five seconds; its log is pulse.log.
start_pulse_null_sink() {
    HOME=$SESSION_DIR XDG_RUNTIME_DIR=$SESSION_DIR XDG_CONFIG_HOME=$SESSION_DIR \
        pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
        -L "module-native-protocol-unix socket=$SESSION_DIR/pulse.sock auth-anonymous=1" \
        -L "module-null-sink sink_name=null rate=44100 $*" >"$SESSION_DIR/pulse.log" 2>&1 &
    session_track $!
    export PULSE_SERVER=unix:$SESSION_DIR/pulse.sock
    wait_for 50 pulse_answers
}

# add_pulse_delayed_sink <name> <ms>: a second null sink <name> whose sound reaches the
# "null" sink <ms> later, through a loopback from its monitor, as a sound card or a
# wireless speaker with that much latency would; a player sent to <name> (PULSE_SINK)
# is heard on null.monitor. The loopback's real delay differs a little from <ms>: the
# bench measures it.
add_pulse_delayed_sink() {
    pactl load-module module-null-sink "sink_name=$1" rate=44100 >/dev/null || return 1
    pactl load-module module-loopback "source=$1.monitor" sink=null "latency_msec=$2" \
        >/dev/null
}

# pulse_answers: the socket appears before the server accepts streams; pactl, where it is
# installed, asks the server itself.
pulse_answers() {
    if command -v pactl >/dev/null 2>&1; then
        pactl info >/dev/null 2>&1
    else
        test -S "$SESSION_DIR/pulse.sock"
    fi
}

# use_private_registry: the program registers its control library in a registry of this
# session, never in the user's, so it picks up the library built beside it.
use_private_registry() {
    export COMPONENT_REGISTRY=$SESSION_DIR/component-registry.ini
}

# program_environment [sound folder]: exports what the program needs to run in this
# session besides its display: the serial line (SERIAL_PORT as COM1), the component
# registry, a configuration store and a data folder of its own (the contests and the last
# one opened: never the user's, which another program may hold open; a script may have
# chosen one in the session already), and the sound folder (an empty one when none is
# named).
program_environment() {
    use_private_registry
    [[ ${XDG_DATA_HOME:-} == "$SESSION_DIR"/* ]] || export XDG_DATA_HOME=$SESSION_DIR/data
    mkdir -p "$SESSION_DIR/config" "$SESSION_DIR/sounds"
    export XDG_CONFIG_HOME=$SESSION_DIR/config VELTARO_COM1=$SERIAL_PORT \
        VELTARO_SOUND_DIR=${1:-$SESSION_DIR/sounds} QT_QPA_PLATFORM=xcb
}

# start_program <veltaro binary> [sound folder]: the program in this session's
# environment (program_environment); its pid is VELTARO_PID, its output veltaro.log.
start_program() {
    (
        program_environment "${2:-}"
        exec "$1" >"$SESSION_DIR/veltaro.log" 2>&1
    ) &
    VELTARO_PID=$!
    session_track "$VELTARO_PID"
}

# open_main_window_on_serial_line <veltaro binary>: the whole desktop of a session (Xvfb,
# the serial line recorded into serial.txt in the scratch folder, the program) up to the
# main window, with the about box's OK pressed; the main window's id is MAIN_WINDOW.
open_main_window_on_serial_line() {
    start_xvfb 1280x1024x24 || fail "Xvfb did not start"
    start_serial_pair || fail "socat did not create the pseudo-terminals"
    record_serial_line "$SESSION_DIR/serial.txt" || fail "the serial line's recorder did not start"
    start_program "$1"
    local about
    about=$(wait_for_window 150 --name "^Informazioni su") || fail "the about box did not appear"
    press "$about" about-ok
    # shellcheck disable=SC2034  # read by the script that sourced this file
    MAIN_WINDOW=$(wait_for_window 100 --pid "$VELTARO_PID") ||
        fail "the main window did not appear after OK"
    sleep 0.5  # let the window map fully before clicking into it
}

# import_contest_csv <main window> <csv, an absolute path>: the contest panel's IMPORTA CSV,
# the path typed into the file chooser, as the operator imports a contest; the panel stays
# open. With no contest open the store appears in the contests' folder under the file's name.
import_contest_csv() {
    local chooser
    press "$1" contest
    sleep 0.3
    press "$1" import-csv
    chooser=$(wait_for_window 50 --name "^Importa CSV$") || fail "the file chooser did not open"
    sleep 0.5
    xdotool windowfocus --sync "$chooser" 2>/dev/null || true
    xdotool type --delay 5 "$2"
    xdotool key Return
}

# open_console_on_sample_contest <veltaro binary>: the program started in this session
# (start_program), the about box's OK pressed and the sample contest imported through the
# contest panel, which opens the contest console; its id is CONSOLE_WINDOW, focused.
open_console_on_sample_contest() {
    local about main
    start_program "$1"
    about=$(wait_for_window 150 --name "^Informazioni su") || fail "the about box did not appear"
    press "$about" about-ok
    main=$(wait_for_window 100 --pid "$VELTARO_PID") || fail "no main window"
    sleep 0.5
    import_contest_csv "$main" "$(cd "$HEADLESS_SUPPORT_DIR/../.." && pwd)/veltaro/contest/sample-contest.csv"
    CONSOLE_WINDOW=$(wait_for_window 100 --name "^Veltaro - console di gara$") ||
        fail "the console did not open"
    sleep 1
    xdotool windowactivate --sync "$CONSOLE_WINDOW" 2>/dev/null ||
        xdotool windowfocus --sync "$CONSOLE_WINDOW"
}

# open_contest_session <veltaro binary> <csv, an absolute path>: a session of the program
# with a sound server of its own, the stores and the rendered names in the session's
# folder, the contest imported through the contest panel; its store is STORE.
open_contest_session() {
    export XDG_DATA_HOME=$SESSION_DIR/data XDG_CACHE_HOME=$SESSION_DIR/cache
    STORE=$XDG_DATA_HOME/veltaro/contests/$(basename "${2%.*}").veltaro
    readonly STORE
    start_pulse_null_sink || fail "the sound server did not start"
    open_main_window_on_serial_line "$1"
    import_contest_csv "$MAIN_WINDOW" "$2"
    wait_for 50 test -f "$STORE" || fail "no contest store after the import: $STORE"
}

# wait_for_window <tenths of a second> <xdotool search criteria...>: prints the id of the
# first visible window that matches (e.g. --name "^Veltaro$", or --pid 1234).
wait_for_window() {
    local tries=$1 id
    shift
    while :; do
        # Not the pipeline's status: head may cut xdotool off when several windows match.
        id=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -1) || true
        if [[ -n $id ]]; then
            echo "$id"
            return 0
        fi
        ((tries-- > 0)) || return 1
        sleep 0.1
    done
}

# press <window> <control>: a left click on one of the program's controls, by its name in
# headless/controls.py (about-ok, start, setup, loop, fai, task-choice, ...), which knows
# where each one is.
press() {
    local point
    point=$(headless_python controls "$2")
    # shellcheck disable=SC2086  # "x y"
    xdotool mousemove --window "$1" $point click 1
}

# send_keys <window> [--delay ms] <key>...: the keys typed into the window, focused first. Through XTest
# alone: xdotool's --window sends a key's release as a synthetic event once the window has
# lost the focus (a box the key closes, a window it opens), which leaves the key held down
# in the server, and the server then repeats it into whatever window comes next.
send_keys() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key "${@:2}"
}

# request_close <window>: the window manager's close request (a WM_PROTOCOLS client
# message with WM_DELETE_WINDOW), sent by hand, since bare Xvfb runs no window manager.
request_close() {
    headless_python close_request "$1"
}
