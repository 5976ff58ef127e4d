"""Where to click the program's controls: the one table of their places, in twips.

  python3 -m headless.controls NAME   prints the click point "x y" in pixels of the
                                       window's client area

The program lays its controls out in twips (15 to a pixel at 96 dpi, as on the
screens the program was laid out on) within their window's client area.
"""

import sys

TWIPS_PER_PIXEL = 15

# name: (window, left, top, width, height) in twips of the window's client area.
CONTROLS = {
    "about-ok": ("the about box", 4245, 2625, 1260, 345),  # the about box's OK
    "start": ("the main window", 3960, 7320, 2895, 615),  # START, STOP and RESET in one place
    "setup": ("the main window", 120, 7320, 1695, 495),  # SETUP and CLOSE
    # "Loop", at 3840, 2520 in the set-up panel (at 1800, 3720): the
    # click goes to its box, the 240-twip square at its left end.
    "loop": ("the main window", 1800 + 3840, 3720 + 2520, 240, 240),
    "fai": ("the main window", 120, 6720, 1695, 495),  # faiButton, F3K, above SETUP
    "contest": ("the main window", 120, 4920, 1695, 495),  # contestButton, GARA
    "display": ("the main window", 120, 6120, 1695, 495),  # displayButton, above F3K
    # The F3K panel (faiPanelFrame) takes the set-up panel's place, 1800, 3720.
    "task-choice": ("the main window", 1800 + 240, 3720 + 480, 4200, 315),  # taskChoice
    "preparation-choice": ("the main window", 1800 + 2760, 3720 + 1440, 960, 315),
    "audio-lead": ("the main window", 1800 + 2760, 3720 + 1920, 960, 315),  # audioLeadChoice
    "language-choice": ("the main window", 1800 + 2760, 3720 + 2400, 1455, 315),
    # The contest panel (contestPanelFrame), in the same place.
    "import-csv": ("the main window", 1800 + 3000, 3720 + 480, 1335, 375),  # importCsvButton
    "start-day": ("the main window", 1800 + 240, 3720 + 1860, 1095, 375),  # startDayButton
    "console": ("the main window", 1800 + 5760, 3720 + 2760, 1335, 375),  # consoleButton
    # The DISPLAY panel (displayPanelFrame) in the same place.
    "second-port-choice": ("the main window", 1800 + 1560, 3720 + 1440, 3000, 315),
    "second-format-choice": ("the main window", 1800 + 1560, 3720 + 1920, 3000, 315),
}


def click_point(name):
    """The centre of the control, in pixels."""
    _, left, top, width, height = CONTROLS[name]
    return ((left + width // 2) // TWIPS_PER_PIXEL, (top + height // 2) // TWIPS_PER_PIXEL)


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in CONTROLS:
        sys.exit(__doc__ + "\ncontrols: " + ", ".join(CONTROLS))
    print("%d %d" % click_point(sys.argv[1]))
