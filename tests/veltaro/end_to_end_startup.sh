#!/usr/bin/env bash
# End to end: the real program under Xvfb with a pseudo-terminal pair as COM1.
# Reads the start-up message off the far end of the line (the zeros of the new
# round clock, 41 30 30 30 30 0D, and nothing else), presses OK in the about box
# and checks that the main window comes up without sending anything more; then
# asks the window to close, answers Yes, and checks that the program ends.
#
# Usage: end_to_end_startup.sh <veltaro binary>
# Exit 77 (skipped) when a tool the check needs is missing.
set -u

readonly BINARY=${1:?veltaro binary}

# shellcheck source-path=SCRIPTDIR source=../support/headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/headless-session.sh"
skip_unless_tools Xvfb socat xdotool od python3
[[ -x $BINARY ]] || { echo "FAIL: no program at $BINARY"; exit 1; }
session_begin

received_hex() {
    od -An -v -tx1 "$SESSION_DIR/received" | tr -d ' \n'
}

start_xvfb 1024x768x24 || fail "Xvfb did not start"
start_serial_pair || fail "socat did not create the pseudo-terminals"
record_serial_peer

# A private component registry and configuration store, and no sounds to load.
use_private_registry
mkdir -p "$SESSION_DIR/config" "$SESSION_DIR/sounds"
XDG_CONFIG_HOME="$SESSION_DIR/config" VELTARO_COM1="$SERIAL_PORT" \
    VELTARO_SOUND_DIR="$SESSION_DIR/sounds" QT_QPA_PLATFORM=xcb \
    "$BINARY" >"$SESSION_DIR/veltaro.log" 2>&1 &
readonly VELTARO_PID=$!
session_track $VELTARO_PID

about=$(wait_for_window 150 --name "^Informazioni su Veltaro$") ||
    fail "the about box did not appear"
wait_for 50 eval '[[ $(received_hex) == 41303030300d ]]' ||
    fail "start-up message: expected 41303030300d, received '$(received_hex)'"

click "$about" 325 186  # cmdOK: 4245, 2625, 1260 x 345 twips
main=$(wait_for_window 100 --name "^Veltaro$") || fail "the main window did not appear after OK"
sleep 1
kill -0 "$VELTARO_PID" 2>/dev/null || fail "the program ended after OK"
[[ $(received_hex) == 41303030300d ]] ||
    fail "after OK: expected only 41303030300d, received '$(received_hex)'"
# The window manager's close request (WM_DELETE_WINDOW), then Yes in the prompt.
python3 - "$main" <<'PY' || fail "could not send the close request"
import ctypes, sys

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                         ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit(1)
window = int(sys.argv[1])
event = Event()
event.client.type = 33  # ClientMessage
event.client.window = window
event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.client.format = 32
event.client.l[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
sent = x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
sys.exit(0 if sent else 1)
PY
prompt=$(wait_for_window 50 --name "^Veltaro $") ||
    fail "the close request did not open the prompt"
xdotool key --window "$prompt" Return  # Yes is the prompt's default button
wait_for 50 eval '! kill -0 "$VELTARO_PID" 2>/dev/null' || fail "the program did not end after Yes"
wait "$VELTARO_PID"
status=$?
((status == 0)) || fail "the program ended with status $status"
echo "PASS: start-up message 41 30 30 30 30 0D, the main window after OK, the end after Yes"
