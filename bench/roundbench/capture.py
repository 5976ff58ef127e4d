"""Recorders that timestamp what leaves the program, each in a process of its own.

Run as `python3 -m roundbench.capture audio|xmap ...` (the serial line's recorder is
the session's, headless.serial_line). Separate processes, so that no recorder waits for another's turn at the interpreter lock before it reads the
clock. Every timestamp is CLOCK_REALTIME (time.time()), the clock the program's
countdown follows.

  audio RAW LOG    reads parec's raw stream from stdin into RAW; LOG gets one line per
                   read: arrival time, total bytes so far
  xmap OUT         one line per window mapped on the X display: time, id, title;
                   prints "ready" once it listens
"""

import ctypes
import os
import sys
import time


def record_audio(raw_path, log_path):
    total = 0
    with open(raw_path, "wb") as raw, open(log_path, "w") as log:
        while True:
            chunk = os.read(0, 1 << 16)
            now = time.time()
            if not chunk:
                break
            raw.write(chunk)
            total += len(chunk)
            log.write("%.6f %d\n" % (now, total))
            if total == len(chunk):  # the first bytes: tell the launcher at once
                log.flush()


class _XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", _XMapEvent), ("pad", ctypes.c_long * 24)]


_MAP_NOTIFY = 19
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


def record_window_maps(out_path):
    # Without a window manager every top-level window is a child of the root, so
    # listening to the root's substructure sees each one the moment it is mapped.
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
    x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                               ctypes.POINTER(ctypes.c_char_p)]
    x11.XFree.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xmap: cannot open the display")
    x11.XSelectInput(display, x11.XDefaultRootWindow(display), _SUBSTRUCTURE_NOTIFY_MASK)
    x11.XFlush(display)
    print("ready", flush=True)
    event = _XEvent()
    with open(out_path, "w", buffering=1) as out:
        while True:
            x11.XNextEvent(display, ctypes.byref(event))
            now = time.time()
            if event.type != _MAP_NOTIFY:
                continue
            name = ctypes.c_char_p()
            x11.XFetchName(display, event.xmap.window, ctypes.byref(name))
            title = name.value.decode("utf-8", "replace") if name.value else ""
            if name.value:
                x11.XFree(ctypes.cast(name, ctypes.c_void_p))
            out.write("%.6f %d %s\n" % (now, event.xmap.window, title))


if __name__ == "__main__":
    commands = {"audio": record_audio, "xmap": record_window_maps}
    if len(sys.argv) < 2 or sys.argv[1] not in commands:
        sys.exit(__doc__)
    commands[sys.argv[1]](*sys.argv[2:])
