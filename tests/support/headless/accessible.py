"""The program's windows as a screen reader reads them: through the accessibility bus
(AT-SPI), with gdbus, the texts its labels show.

  python3 -m headless.accessible watch ADDRESS WINDOW SECONDS
      prints, for SECONDS, each change of the time the window titled WINDOW shows (its
      label that reads MM:SS), one "wall-time text" a line, as it comes

ADDRESS is the accessibility bus's (org.a11y.Bus.GetAddress on the session bus).
"""

import re
import subprocess
import sys
import time

ROOT = "/org/a11y/atspi/accessible/root"
CHILD = re.compile(r"\('([^']*)', (?:objectpath )?'([^']*)'\)")
TIME = re.compile(r"^\d\d:\d\d$")


class Bus:
    def __init__(self, address):
        self.address = address

    def call(self, name, path, method, *arguments):
        done = subprocess.run(
            ["gdbus", "call", "--address", self.address, "--dest", name, "--object-path", path,
             "--method", method, *arguments],
            capture_output=True, text=True, timeout=10)
        return done.stdout if done.returncode == 0 else ""

    def children(self, name, path):
        return CHILD.findall(self.call(name, path, "org.a11y.atspi.Accessible.GetChildren"))

    def name(self, name, path):
        answer = self.call(name, path, "org.freedesktop.DBus.Properties.Get",
                           "org.a11y.atspi.Accessible", "Name")
        found = re.search(r"<'(.*)'>", answer)
        return found.group(1) if found else ""


def window_named(bus, title):
    """The top-level window of that title, of any application on the bus."""
    for application in bus.children("org.a11y.atspi.Registry", ROOT):
        for window in bus.children(*application):
            if bus.name(*window) == title:
                return window
    return None


def watch(address, window, seconds):
    bus = Bus(address)
    end = time.time() + seconds
    frame = None
    while frame is None and time.time() < end:
        frame = window_named(bus, window)
        time.sleep(0.2)
    if frame is None:
        print(f"no window {window}", file=sys.stderr)
        return 1
    label = None
    stack = [frame]
    while stack and label is None:
        node = stack.pop()
        if TIME.match(bus.name(*node)):
            label = node
        stack.extend(bus.children(*node))
    if label is None:
        print(f"no time in {window}", file=sys.stderr)
        return 1
    shown = None
    while time.time() < end:
        text = bus.name(*label)
        if text != shown:
            print(f"{time.time():.3f} {text}", flush=True)
            shown = text
        time.sleep(0.05)
    return 0


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "watch":
        return watch(sys.argv[2], sys.argv[3], float(sys.argv[4]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
