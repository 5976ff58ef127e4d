"""What a default round should put on the display line and the speaker, and when.

The round clock counts each phase down by the wall clock in whole seconds, so every
event of the round belongs to a whole second: the second at which the round clock
starts to show the text that triggers it. A phase that is started within the second S
(START, or the transition from the phase before) ends at S + its length; it shows the
remaining time r from the second (end - r) on.

The set-up panel is left as the program starts: every cue switch on except the START
announcement, "TO 10 MINUTI", no Loop, no ZOK.
"""

from dataclasses import dataclass

PREPARATION_S = 30
WORKING_S = 600
LANDING_S = 30


@dataclass(frozen=True)
class Expected:
    """One event of the round: a display message or a sound, due at a whole second."""

    phase: str
    what: str  # the message text "mmss" or the sound's file name
    due: int  # the whole wall-clock second (Unix time) it belongs to


def message_text(remaining_s):
    minutes, seconds = divmod(remaining_s % 3600, 60)
    return "%02d%02d" % (minutes, seconds)


# Cues by the remaining seconds that trigger them, per phase, with the default switches.
PREPARATION_CUES = [(10, "10secondi.wav"), (5, "5.wav"), (4, "4.wav"), (3, "3.wav"),
                    (2, "2.wav"), (1, "1.wav")]
WORKING_CUES = (
    [(60 * m + 5, "to%dminuti.wav" % m) for m in range(9, 0, -1)]
    + [(60 * m, "beepTo.wav") for m in range(9, 0, -1)]
    + [(33, "to30secondi.wav"), (5, "5.wav"), (4, "4.wav"), (3, "3.wav"), (2, "2.wav"),
       (1, "1.wav")])
LANDING_CUES = [(28, "atterraggio30secondi.wav"), (10, "10secondi.wav"), (5, "5.wav"),
                (4, "4.wav"), (3, "3.wav"), (2, "2.wav"), (1, "1.wav")]
SIREN = "Sirena di nave.wav"
END_OF_LANDING = "FINE ATTERRAGGIO.wav"

# Every file a cue of any round can name; the benchmark's tone pack has one tone each.
SOUND_FILES = [
    "10secondi.wav", "5.wav", "4.wav", "3.wav", "2.wav", "1.wav",
    "to9minuti.wav", "to8minuti.wav", "to7minuti.wav", "to6minuti.wav", "to5minuti.wav",
    "to4minuti.wav", "to3minuti.wav", "to2minuti.wav", "to1minuti.wav",
    "to30secondi.wav", "beepTo.wav", "atterraggio30secondi.wav", "FINE ATTERRAGGIO.wav",
    "preparazione30secondi.wav", "Sirena di nave.wav", "BEEPZOK.WAV", "BEEP3SEC.WAV",
]


def _countdown(phase, end, length):
    # The text shown before the first whole second is the one already on the display
    # (the preset, written at the transition), so it sends nothing.
    return [Expected(phase, message_text(r), end - r) for r in range(length - 1, -1, -1)]


def _cues(phase, end, cues):
    return [Expected(phase, name, end - r) for r, name in cues]


def round_events(start_second, working_seconds_measured=WORKING_S):
    """The display messages and sounds due from START (pressed within start_second).

    With working_seconds_measured below the whole working time, the run stops after
    that many seconds of it, and only what falls due by then is expected.
    """
    preparation_end = start_second + PREPARATION_S
    working_end = preparation_end + WORKING_S
    landing_end = working_end + LANDING_S

    messages = _countdown("preparation", preparation_end, PREPARATION_S)
    messages.append(Expected("preparation", message_text(WORKING_S), preparation_end))
    messages += _countdown("working", working_end, WORKING_S)
    messages.append(Expected("working", message_text(LANDING_S), working_end))
    messages += _countdown("landing", landing_end, LANDING_S)
    messages.append(Expected("landing", message_text(PREPARATION_S), landing_end))

    sounds = _cues("preparation", preparation_end, PREPARATION_CUES)
    sounds.append(Expected("preparation", SIREN, preparation_end))
    sounds += _cues("working", working_end, WORKING_CUES)
    sounds.append(Expected("working", SIREN, working_end))
    sounds += _cues("landing", landing_end, LANDING_CUES)
    sounds.append(Expected("landing", END_OF_LANDING, landing_end))
    sounds.sort(key=lambda e: e.due)

    last_due = (landing_end if working_seconds_measured >= WORKING_S
                else preparation_end + working_seconds_measured)
    return ([m for m in messages if m.due <= last_due],
            [s for s in sounds if s.due <= last_due], last_due)
