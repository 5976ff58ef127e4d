"""Finds a cue in what a null sink's monitor played, sample for sample.

  python3 -m headless.heard CUE_WAV RECORDING [WHAT]

CUE_WAV is the cue's file (16-bit mono, as the voice pack writes it), RECORDING what
parec recorded of null.monitor (raw 16-bit mono at the cue's rate). A stretch of speech
from the middle of the cue must be in the recording exactly, so neither silence nor the
alert tone can pass for it. WHAT names the cue in the messages. Prints ok or why not;
exits 1 when the cue is not there.
"""

import sys
import wave

STRETCH_BYTES = 4000  # about 45 ms at 44.1 kHz
AUDIBLE = 1000


def main():
    cue_path, recording_path = sys.argv[1], sys.argv[2]
    what = sys.argv[3] if len(sys.argv) > 3 else cue_path
    with wave.open(cue_path) as cue:
        samples = cue.readframes(cue.getnframes())
    heard = open(recording_path, "rb").read()
    middle = len(samples) // 2 & ~1
    stretch = samples[middle : middle + STRETCH_BYTES]
    if max(abs(v) for v in memoryview(stretch).cast("h")) < AUDIBLE:
        print("the middle of %s is silent; it cannot tell the cue from silence" % what)
        sys.exit(1)
    if heard.find(stretch) < 0:
        print("recorded %.1f s; the samples of %s are not in it" % (len(heard) / 88200, what))
        sys.exit(1)
    print("ok: heard %s (%.1f s recorded)" % (what, len(heard) / 88200))


if __name__ == "__main__":
    main()
