"""What a round should put on the display line and the speaker, and when: the default
(classic) round and the F3K rounds of the FAI rules.

The round clock counts each phase down by the wall clock in whole seconds, so every
event of the round belongs to a whole second: the second at which the round clock
starts to show the text that triggers it. A phase that is started within the second S
(START, or the transition from the phase before) ends at S + its length; it shows the
remaining time r from the second (end - r) on.

Classic round: the set-up panel is left as the program starts: every cue switch on
except the START announcement, "TO 10 MINUTI", no Loop, no ZOK.

F3K round (fai_round_events): written from the FAI rules, not from the program. The
preparation (5 min unless chosen otherwise) ends with the test window (45 s) and, in
its last minute, the no-fly period; then the working time and a 30 s landing window.
Each is a phase of its own on the display (its time left), as the classic phases are;
the seconds count from the press of START, not from whole wall-clock seconds.
"""

from dataclasses import dataclass

PREPARATION_S = 30
WORKING_S = 600
LANDING_S = 30


@dataclass(frozen=True)
class Expected:
    """One event of the round: a display message or a sound, due at one of its seconds."""

    phase: str
    what: str  # the message text "mmss" or the sound's file name
    due: float  # the wall-clock instant (Unix time) of the second it belongs to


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


# The F3K round. Lengths in seconds; cues by their name in the voice pack, whose file is
# <name>.wav in the language's folder.
FAI_PREPARATION_S = 300  # the panel's default, 5 min
FAI_TEST_WINDOW_S = 45
FAI_NO_FLY_S = 60
FAI_LANDING_S = 30
# Task C: all launch within 3 s of the signal, fly at most 3 min, land within 30 s; the
# next attempt's launch is called a minute after that landing window.
FAI_LAUNCH_S = 3
FAI_ATTEMPT_S = 180
FAI_BETWEEN_ATTEMPTS_S = 60

# Every cue an F3K round can name: counts, minute calls up to a 15 min working time, the
# calls of the last seconds, the signals and the launch count of task C.
FAI_CUE_FILES = (
    ["count_%d.wav" % n for n in range(10, 0, -1)]
    + ["minutes_left_%d.wav" % m for m in range(14, 0, -1)]
    + ["seconds_30.wav", "seconds_20.wav", "horn.wav", "test_window_start.wav",
       "no_fly_start.wav", "landing_end.wav"]
    + ["launch_count_%d.wav" % n for n in range(3, 0, -1)])

# What sounds when several cues fall on one instant: a phase's start signal over the
# previous phase's end signal, a signal over a call, a call over a minute call.
_START_SIGNAL, _END_SIGNAL, _CALL, _MINUTE_CALL = 4, 3, 2, 1


@dataclass(frozen=True)
class FaiPhase:
    name: str
    length: int
    start_signal: str = None
    end_signal: str = None
    calls: tuple = ()  # (seconds left, cue)
    minute_calls: bool = False  # at each whole minute left, not at the phase's start


def _count(n):
    return tuple((left, "count_%d.wav" % left) for left in range(n, 0, -1))


def _task_parts(task_id):
    letter, number = task_id[:1].upper(), task_id[1:]
    if not letter.isalpha() or not number.isdigit() or int(number) < 1:
        raise ValueError("%s is not a task's id (a letter and a number: A10, C3)" % task_id)
    return letter, int(number)


def fai_attempts(task_id):
    """Task C's number of attempts, from its id (C3: three); 0 for the other tasks."""
    letter, number = _task_parts(task_id)
    return number if letter == "C" else 0


def fai_working_seconds(task_id):
    """The working time of a task with one working time, from its id: its letter and the
    minutes (A10: task A in 10 min). Task C flies attempts instead and is not one."""
    if fai_attempts(task_id):
        raise ValueError("%s flies attempts, not one working time" % task_id)
    return 60 * _task_parts(task_id)[1]


def fai_first_window_seconds(task_id):
    """The working time, or task C's first attempt window: what a run that stops early
    measures into."""
    return FAI_ATTEMPT_S if fai_attempts(task_id) else fai_working_seconds(task_id)


_WINDOW_CALLS = ((30, "seconds_30.wav"), (20, "seconds_20.wav")) + _count(10)


def fai_phases(task_id, preparation_s=FAI_PREPARATION_S):
    """The phases of the task's round, in order."""
    before_test = preparation_s - FAI_TEST_WINDOW_S - FAI_NO_FLY_S
    if before_test < 1:
        raise ValueError("a preparation of %d s leaves no time before the test window"
                         % preparation_s)
    phases = [
        FaiPhase("preparation", before_test),
        FaiPhase("test window", FAI_TEST_WINDOW_S, start_signal="test_window_start.wav",
                 calls=_count(5)),
        FaiPhase("no-fly", FAI_NO_FLY_S, start_signal="no_fly_start.wav", calls=_count(5)),
    ]
    landing = FaiPhase("landing", FAI_LANDING_S, end_signal="landing_end.wav",
                       calls=_count(10))
    attempts = fai_attempts(task_id)
    if not attempts:
        return phases + [
            FaiPhase("working", fai_working_seconds(task_id), start_signal="horn.wav",
                     end_signal="horn.wav", calls=_WINDOW_CALLS, minute_calls=True),
            landing]
    for attempt in range(1, attempts + 1):
        if attempt > 1:
            phases.append(FaiPhase("before attempt", FAI_BETWEEN_ATTEMPTS_S, calls=_count(5)))
        phases += [
            FaiPhase("launch", FAI_LAUNCH_S,
                     calls=tuple((n, "launch_count_%d.wav" % n) for n in range(3, 0, -1))),
            FaiPhase("attempt", FAI_ATTEMPT_S, end_signal="horn.wav", calls=_WINDOW_CALLS,
                     minute_calls=True),
            landing]
    return phases


def fai_round_events(start, task_id, preparation_s=FAI_PREPARATION_S,
                     working_seconds_measured=None):
    """The display messages and sounds due from START of the task's F3K round, as
    round_events: with working_seconds_measured below the whole working time, only what
    falls due by then (task C: below the first attempt's window). The F3K round counts
    its seconds from the press itself, so its seconds are start (the instant START was
    pressed) plus whole seconds.

    The display shows the time left of the phase the second is in: at a transition the
    next phase's whole length, so only the last phase shows 0000, when the round ends,
    followed at once by the classic round's ready time (its preparation, as the classic
    round's end loads it). The text shown at START is the panel's own, so the first
    message due is that of the second after it.
    """
    messages, candidates = [], []
    begin = start
    working_start = working_s = None
    for phase in fai_phases(task_id, preparation_s):
        end = begin + phase.length
        if phase.name in ("working", "attempt") and working_start is None:
            working_start, working_s = begin, phase.length
        if begin != start:
            messages.append(Expected(phase.name, message_text(phase.length), begin))
        messages += [Expected(phase.name, message_text(r), end - r)
                     for r in range(phase.length - 1, 0, -1)]
        if phase.start_signal:
            candidates.append((begin, _START_SIGNAL, phase.name, phase.start_signal))
        if phase.end_signal:
            candidates.append((end, _END_SIGNAL, phase.name, phase.end_signal))
        candidates += [(end - left, _CALL, phase.name, cue) for left, cue in phase.calls]
        if phase.minute_calls:
            candidates += [(end - 60 * m, _MINUTE_CALL, phase.name, "minutes_left_%d.wav" % m)
                           for m in range((phase.length - 1) // 60, 0, -1)]
        begin = end
    messages.append(Expected(phase.name, message_text(0), begin))
    messages.append(Expected("ready", message_text(PREPARATION_S), begin))

    chosen = {}
    for due, rank, phase_name, cue in candidates:
        if due not in chosen or rank > chosen[due][0]:
            chosen[due] = (rank, phase_name, cue)
    sounds = [Expected(name, cue, due) for due, (_, name, cue) in sorted(chosen.items())]

    measured = working_s if working_seconds_measured is None else working_seconds_measured
    last_due = begin if measured >= working_s else working_start + measured
    return ([m for m in messages if m.due <= last_due],
            [s for s in sounds if s.due <= last_due], last_due)
