#!/usr/bin/env bash
# What the end-to-end tests rely on of their headless session (headless-session.sh):
# - its display outlives its last client. An X server resets when its last client leaves
#   and drops every client still connecting then, so a program started again as the one
#   before it ends, or as a window search disconnects, would find no display. An atom one
#   client interns is still known to the next only when the server did not reset between.
# - a key typed into a box that it closes (send_keys) is not left held down, to be repeated
#   by the server into the next window.
# - the port it reserves for a server lies below the range the kernel hands out to
#   outgoing connections, and a server can listen on it; a port a connection's TIME_WAIT
#   holds is never taken for free.
# Exit 77 (skipped) when a tool the check needs is missing.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR source=headless-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/headless-session.sh"
skip_unless_tools Xvfb python3 flock
session_begin
start_xvfb 640x480x24 || fail "Xvfb did not start"

# atom <name> <only if it exists: 0 or 1>: interns the atom as a client of its own, which
# then leaves the display; false when it is not known.
atom() {
    python3 - "$1" "$2" <<'PYTHON'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")
known = x.XInternAtom(display, sys.argv[1].encode(), int(sys.argv[2]))
x.XCloseDisplay(display)
sys.exit(0 if known else 1)
PYTHON
}
atom VELTARO_SESSION_PROBE 0 || fail "no display to intern an atom on"
atom VELTARO_SESSION_PROBE 1 || fail "the display reset when its last client left"

# A box that a key closes, as a message box does on Return: a window of its own, focused,
# gone at the first key pressed into it. send_keys must leave no key held down behind it.
python3 - >"$SESSION_DIR/box.id" <<'PYTHON' &
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
    [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XCreateSimpleWindow.restype = ctypes.c_ulong
for name in ("XMapWindow", "XDestroyWindow"):
    getattr(x, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XFlush.argtypes = x.XSync.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
box = x.XCreateSimpleWindow(display, x.XDefaultRootWindow(display), 100, 100, 200, 100, 0, 0, 0)
x.XSelectInput(display, box, 1)  # KeyPressMask
x.XMapWindow(display, box)
x.XSync(display, 0)
print(box, flush=True)
event = (ctypes.c_long * 24)()
while True:
    x.XNextEvent(display, event)
    if ctypes.cast(event, ctypes.POINTER(ctypes.c_int))[0] == 2:  # KeyPress
        x.XDestroyWindow(display, box)
        x.XSync(display, 0)
        break
PYTHON
box_pid=$!
wait_for 50 test -s "$SESSION_DIR/box.id" || fail "the box did not open"
send_keys "$(cat "$SESSION_DIR/box.id")" Return
wait "$box_pid" || fail "the box did not close on its key"
PYTHONPATH=$HEADLESS_SUPPORT_DIR python3 - <<'PYTHON' || fail "a key is held down after the box closed"
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XQueryKeymap.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
keys = (ctypes.c_char * 32)()
x.XQueryKeymap(x.XOpenDisplay(None), keys)
sys.exit(1 if any(keys.raw) else 0)
PYTHON

reserve_port || fail "no port reserved"
read -r ephemeral_from _ </proc/sys/net/ipv4/ip_local_port_range
((SESSION_PORT < ephemeral_from)) ||
    fail "port $SESSION_PORT is in the range outgoing connections take ($ephemeral_from and up)"

PYTHONPATH=$HEADLESS_SUPPORT_DIR python3 - "$SESSION_PORT" <<'PYTHON' || fail "the session's ports check"
import socket, sys
from headless import ports

# The live page's server listens on every address, allowing the TIME_WAIT of its own
# earlier connections, as Qt's does.
server = socket.socket(socket.AF_INET6)
server.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("::", int(sys.argv[1])))
server.listen()

# A client that ends its connection first leaves its own port in TIME_WAIT.
client = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
held = client.getsockname()[1]
accepted, _ = server.accept()
client.close()
accepted.close()
server.close()
if ports.free(held):
    sys.exit("port %d, in TIME_WAIT, was taken for free" % held)
PYTHON
