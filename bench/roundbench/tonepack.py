"""A voice pack of pure tones: the real file names, one frequency each.

Every onset heard on the sink can then be told apart by its frequency alone. The
classic round's files and the F3K cues (<cue>.wav in a language's folder of the F3K
voice pack) have one frequency each, so one recording can hold both.
"""

import os
import subprocess

from headless.schedule import FAI_CUE_FILES, SOUND_FILES

RATE = 44100
TONE_S = 0.35  # shorter than the second between the closest cues, so no two overlap
AMPLITUDE = 0.5

FREQUENCIES = {name: 500 + 100 * i for i, name in enumerate(SOUND_FILES + FAI_CUE_FILES)}
FAI_LANGUAGE = "it"  # the folder of the F3K voice pack the panel starts with


def generate(folder, names=SOUND_FILES):
    os.makedirs(folder, exist_ok=True)
    for name in names:
        frequency = FREQUENCIES[name]
        # No fade-in: the first samples already rise steeply, so the onset is sharp.
        subprocess.run(
            ["sox", "-n", "-D", "-r", str(RATE), "-c", "1", "-b", "16", "-e", "signed-integer",
             os.path.join(folder, name), "synth", str(TONE_S), "sine", str(frequency),
             "vol", str(AMPLITUDE), "fade", "t", "0", str(TONE_S), "0.01"],
            check=True)


def generate_fai(voice_dir):
    """The F3K cues in the voice pack folder VELTARO_FAI_VOICE_DIR names."""
    generate(os.path.join(voice_dir, FAI_LANGUAGE), FAI_CUE_FILES)


def name_of(frequency):
    """The file whose tone has exactly this frequency, or None."""
    return _NAMES.get(frequency)


_NAMES = {frequency: name for name, frequency in FREQUENCIES.items()}
