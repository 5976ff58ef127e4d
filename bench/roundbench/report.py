"""Matches what was recorded against what the round should do, and tells the figures."""

import csv
import math
import statistics
from dataclasses import dataclass

from headless import serial_line
from headless.figures import percentile

MESSAGE_LOOKAHEAD = 5  # a frame may skip this many expected seconds and still be placed
SOUND_EARLY_S = 0.5  # an onset this far before its second still counts, as early
# Anything later than this after its second counts as missing; a run ends this long
# after its last second.
LATE_LIMIT_S = 1.0
# A stimulus is heard at most this much after it; a little before it too, because the
# sink renders a few milliseconds ahead of the sample clock's estimate.
STIMULUS_WINDOW_S = (-0.02, 0.5)

TARGETS = {
    "display lag p99": 20.0, "display lag max": 30.0, "sound lag p99": 45.0,
    "cpu": 3.0, "peak rss": 80.0, "start-up": 500.0,
    # An F3K round schedules each cue ahead of its second by the audio lead: its own
    # lag, and with a sink that adds latency (and the lead set to it) how far from its
    # second each onset is heard after that sink, either way.
    "f3k sound lag p99": 3.0, "f3k sound off p99, added latency": 5.0,
    # Each second's update on every client of the live page, after its second and after
    # the serial line's message of it.
    "live lag p99": 50.0,
}


def match_messages(expected, frames):
    """Places each frame on the expected second it shows; returns the arrival times per
    expected message and the frames that fit none."""
    arrivals = [[] for _ in expected]
    unexpected = []
    next_index = 0
    for arrival, frame in frames:
        text = serial_line.display_text(frame)
        if text is not None and next_index > 0 and expected[next_index - 1].what == text:
            arrivals[next_index - 1].append(arrival)
            continue
        window = range(next_index, min(next_index + MESSAGE_LOOKAHEAD, len(expected)))
        found = next((k for k in window if expected[k].what == text), None)
        if found is None:
            unexpected.append((arrival, frame))
            continue
        arrivals[found].append(arrival)
        next_index = found + 1
    return arrivals, unexpected


def match_sounds(expected, onsets):
    """The onset of each expected sound (or None), and the onsets that fit none."""
    unused = list(onsets)
    heard = []
    for event in expected:
        candidates = [o for o in unused if o.name == event.what
                      and event.due - SOUND_EARLY_S <= o.time < event.due + LATE_LIMIT_S]
        onset = min(candidates, key=lambda o: o.time) if candidates else None
        if onset:
            unused.remove(onset)
        heard.append(onset)
    return heard, unused


def match_stimuli(stimuli, observed):
    """Delay from each stimulus to the first observation after it."""
    delays = []
    for stimulus in stimuli:
        earliest, latest = STIMULUS_WINDOW_S
        after = [t - stimulus for t in observed if earliest <= t - stimulus < latest]
        if after:
            delays.append(min(after))
    return delays


@dataclass
class Calibration:
    """Delays in seconds from stimuli at known times to their arrival at the recorders."""

    serial: list  # frames written into the program's end of the pseudo-terminal
    open_stream: list  # a tone written into a playback stream already open
    delayed_stream: list  # the same into the sink that adds latency, when there is one
    paplay: list  # a tone played by a fresh paplay
    player: list  # the platform's player, play() to onset
    player_block_ms: list  # how long each play() held its caller
    drift_ms: float  # how far the sink's sample clock moved against the wall clock
    delayed_player: list = ()  # the platform's player into the sink that adds latency
    delayed_stream_after: list = ()  # delayed_stream again, after the round


@dataclass
class Results:
    expected_messages: list
    expected_sounds: list
    frames: list  # (arrival, bytes) from START on
    onsets: list  # from START on
    calibration: Calibration
    cpu_percent: float
    threads_percent: dict
    peak_rss_bytes: int
    startup_s: float
    round_seconds: float
    load_average: tuple
    source: str
    task: str = None  # the F3K task's id; None for the classic round
    added_latency_ms: int = 0  # what the sink the program plays into adds
    audio_lead_ms: int = 0  # the F3K panel's audio lead
    live_clients: int = None  # the live page's clients; None when the page is off
    live_connected: int = 0
    live_frames: dict = None  # client -> its updates as display frames (arrival, bytes)
    preparation_min: int = 5  # the F3K panel's preparation
    # An F3K round's origin as the program saw it: from the X server's press to the
    # round's first message (the press's own) on the line; none for the classic round,
    # which counts from the whole second.
    press_delivery_s: float = math.nan
    press_at_s: float = math.nan  # the X server's press of START, for an F3K round
    scheduling: str = ""  # what the program says its threads obtained
    window_busy_s: float = 0.0  # how long the user-interface thread was held busy
    # The program's writes of display messages (moment, bytes), from the write-times
    # probe; none without it.
    writes: list = None

    def __post_init__(self):
        self.arrivals, self.unexpected_frames = match_messages(self.expected_messages,
                                                              self.frames)
        self.heard, self.unexpected_onsets = match_sounds(self.expected_sounds, self.onsets)
        self.display_lags = [(a[0] - e.due) * 1000
                             for e, a in zip(self.expected_messages, self.arrivals) if a]
        self.sound_lags = [(o.time - e.due) * 1000
                           for e, o in zip(self.expected_sounds, self.heard) if o]
        # The measuring chain's own delay, from a stream that is already open: subtracted
        # from the program's onsets, it leaves the program's own lag. (paplay opens a
        # stream per tone as the program does, so its delay is partly the program's kind
        # of cost and is shown for comparison only.)
        opened = self.calibration.open_stream
        self.chain_ms = statistics.median(opened) * 1000 if opened else float("nan")
        delayed = self.calibration.delayed_stream
        # The delay the loopback really adds, against what it was asked for.
        self.added_ms = (statistics.median(delayed) * 1000 - self.chain_ms if delayed
                         else float("nan"))
        self.live_lags, self.live_behind, self.live_missing = [], [], 0
        for updates in (self.live_frames or {}).values():
            arrivals, _ = match_messages(self.expected_messages, updates)
            self.live_lags += [(a[0] - e.due) * 1000
                               for e, a in zip(self.expected_messages, arrivals) if a]
            # Behind the serial line's message of the same second.
            self.live_behind += [(a[0] - serial[0]) * 1000
                                 for a, serial in zip(arrivals, self.arrivals) if a and serial]
            self.live_missing += sum(1 for a in arrivals if not a)
        self.live_missing += ((self.live_connected - len(self.live_frames or {}))
                              * len(self.expected_messages))
        self.write_lags, self.chain_lags = self._write_lags()
        self.rows = self._rows()

    def _write_lags(self):
        """Each received message's write less its due moment (the program's own lag), and
        its arrival less its write (the serial line's): the write taken is the last of the
        same text before the arrival."""
        if self.writes is None:
            return [], []
        writes = [(at, serial_line.display_text(data)) for at, data in self.writes]
        program, chain = [], []
        for event, arrivals in zip(self.expected_messages, self.arrivals):
            written = [at for at, text in writes
                       if arrivals and text == event.what and at <= arrivals[0]]
            if written:
                program.append((written[-1] - event.due) * 1000)
                chain.append((arrivals[0] - written[-1]) * 1000)
        return program, chain

    def _write_rows(self):
        if self.writes is None:
            return []
        w50, w99, wmax = _spread(self.write_lags)
        c50, c99, cmax = _spread(self.chain_lags)
        rows = [("display", "write lag p50 / p99 / max ms, program's own",
                 "%.1f / %.1f / %.1f" % (w50, w99, wmax), "", None)]
        # The round's own time line on the program's side: from its write of the press's
        # own message (the first after the press), which its seconds count from.
        press_write = next((at for at, _ in self.writes if at >= self.press_at_s), None)
        if press_write is not None:
            from_press = (press_write - self.press_at_s) * 1000
            rows.append(("display", "write lag p99 ms, on the round's own time line",
                         percentile([lag - from_press for lag in self.write_lags], 99), "",
                         None))
        rows.append(("display", "serial line p50 / p99 / max ms (arrival less write)",
                     "%.1f / %.1f / %.1f" % (c50, c99, cmax), "", None))
        return rows

    def _live_rows(self):
        if self.live_clients is None:
            return []
        l50, l99, lmax = _spread(self.live_lags)
        target = TARGETS["live lag p99"]
        judged = bool(self.live_clients)
        return [
            ("live page", "clients asked for", self.live_clients, "", None),
            ("live page", "clients connected", self.live_connected, "%d" % self.live_clients,
             self.live_connected == self.live_clients),
            ("live page", "updates received", len(self.live_lags), "", None),
            ("live page", "updates missing", self.live_missing, "0",
             self.live_missing == 0 if judged else None),
            ("live page", "update lag p50 ms", l50, "", None),
            ("live page", "update lag p99 ms", l99, "<= %g" % target,
             l99 <= target if judged else None),
            ("live page", "update lag max ms", lmax, "", None),
            ("live page", "behind the serial line p50 ms", percentile(self.live_behind, 50), "",
             None),
            ("live page", "behind the serial line p99 ms", percentile(self.live_behind, 99),
             "<= %g" % target, percentile(self.live_behind, 99) <= target if judged else None),
        ]

    def _rows(self):
        missing = sum(1 for a in self.arrivals if not a)
        doubled = sum(1 for a in self.arrivals if len(a) > 1)
        heard = sum(1 for o in self.heard if o)
        raw = self.sound_lags
        own = [lag - self.chain_ms for lag in raw]
        d50, d99, dmax = _spread(self.display_lags)
        r50, r99, rmax = _spread(raw)
        o50, o99, omax = _spread(own)
        c = self.calibration
        in_ms = lambda delays: [d * 1000 for d in delays]
        n = len(self.expected_messages)
        s = len(self.expected_sounds)
        t = TARGETS
        if self.task is None:
            sound_target = t["sound lag p99"]
        elif self.added_latency_ms:
            sound_target = t["f3k sound off p99, added latency"]
        else:
            sound_target = t["f3k sound lag p99"]
        if self.added_latency_ms:
            off99 = percentile([abs(lag) for lag in own], 99)
            judged = [
                ("sound", "onset off its second p99 |ms|, after the delay", off99,
                 "<= %g" % sound_target, off99 <= sound_target),
                ("sound", "onset lag p99 ms, less the delay's error from the lead",
                 percentile([lag - (self.added_ms - self.audio_lead_ms) for lag in own], 99),
                 "", None)]
        else:
            judged = [("sound", "onset lag p99 ms, program's own", o99,
                       "<= %g" % sound_target, o99 <= sound_target)]
        # On the round's own time line: less the press's delivery to the program.
        delivery_ms = self.press_delivery_s * 1000
        own_line = [] if math.isnan(delivery_ms) else [
            ("display", "press delivery ms (X server to the round's first message)",
             delivery_ms, "", None),
            ("display", "lag p99 ms, on the round's own time line",
             percentile([lag - delivery_ms for lag in self.display_lags], 99), "", None),
            ("sound", "onset lag p99 ms, program's own, on the round's own time line",
             percentile([lag - delivery_ms for lag in own], 99), "", None)]
        delayed_rows = [
            ("calibration", "added latency asked for, ms", self.added_latency_ms, "", None),
            ("calibration", "added latency real (loopback), median ms", self.added_ms, "",
             None),
            ("calibration", "added latency real, min..max ms",
             _span([d * 1000 - self.chain_ms for d in c.delayed_stream]), "", None),
            ("calibration", "added latency real after the round, min..max ms",
             _span([d * 1000 - self.chain_ms for d in c.delayed_stream_after]), "", None),
            ("calibration", "player play() to onset via the delay, median ms",
             _median([d * 1000 for d in c.delayed_player]), "", None),
        ] if self.added_latency_ms else []
        return [
            ("display", "messages expected", n, "", None),
            ("display", "messages received", n - missing, "", n - missing == n),
            ("display", "missing seconds", missing, "0", missing == 0),
            ("display", "doubled seconds", doubled, "0", doubled == 0),
            ("display", "unexpected frames", len(self.unexpected_frames), "0",
             not self.unexpected_frames),
            ("display", "lag p50 ms", d50, "", None),
            ("display", "lag p99 ms", d99, "<= %g" % t["display lag p99"],
             d99 <= t["display lag p99"]),
            ("display", "lag max ms", dmax, "<= %g" % t["display lag max"],
             dmax <= t["display lag max"]),
            *[row for row in own_line if row[0] == "display"],
            *self._write_rows(),
            ("sound", "sounds expected", s, "", None),
            ("sound", "sounds heard", heard, "%d" % s, heard == s),
            ("sound", "unexpected onsets", len(self.unexpected_onsets), "0",
             not self.unexpected_onsets),
            ("sound", "onset lag raw p50 ms", r50, "", None),
            ("sound", "onset lag raw p99 ms", r99, "", None),
            ("sound", "onset lag raw max ms", rmax, "", None),
            ("sound", "onset lag p50 ms, program's own", o50, "", None),
            *judged,
            ("sound", "onset lag max ms, program's own", omax, "", None),
            *[row for row in own_line if row[0] == "sound"],
            ("calibration", "sound chain, open stream, median ms", self.chain_ms, "", None),
            ("calibration", "sound chain, open stream, min..max ms", _span(in_ms(c.open_stream)),
             "", None),
            *delayed_rows,
            ("calibration", "paplay request to onset, median ms", _median(in_ms(c.paplay)), "",
             None),
            ("calibration", "player play() to onset, median ms", _median(in_ms(c.player)), "",
             None),
            ("calibration", "player play() to onset, min..max ms", _span(in_ms(c.player)), "",
             None),
            ("calibration", "player time inside play(), min..max ms", _span(c.player_block_ms),
             "", None),
            ("calibration", "sink clock drift over the run ms", c.drift_ms, "", None),
            ("calibration", "serial chain (socat + reader), max ms",
             max(in_ms(c.serial) or [math.nan]), "", None),
            *self._live_rows(),
            ("resources", "cpu % of one core, START to end", self.cpu_percent,
             "<= %g" % t["cpu"], self.cpu_percent <= t["cpu"]),
            *[("resources", "  thread %s" % name, percent, "", None)
              for name, percent in sorted(self.threads_percent.items(),
                                          key=lambda item: -item[1]) if percent > 0],
            ("resources", "peak rss MB", self.peak_rss_bytes / 1e6, "<= %g" % t["peak rss"],
             self.peak_rss_bytes / 1e6 <= t["peak rss"]),
            ("resources", "start-up to about box mapped ms", self.startup_s * 1000,
             "<= %g" % t["start-up"], self.startup_s * 1000 <= t["start-up"]),
            ("run", "measured seconds from START", self.round_seconds, "", None),
            ("run", "load average (1, 5, 15 min)",
             " ".join("%.2f" % x for x in self.load_average), "", None),
            ("run", "round", ("F3K task %s, preparation %d min, audio lead %d ms"
                              % (self.task, self.preparation_min, self.audio_lead_ms)
                              if self.task else "classic"), "", None),
            ("run", "source", self.source, "", None),
            ("run", "scheduling", self.scheduling or "not said", "", None),
            ("run", "window thread held busy, s", self.window_busy_s, "", None),
        ]

    def all_targets_met(self):
        return all(met is not False for *_, met in self.rows)


def _spread(values):
    return percentile(values, 50), percentile(values, 99), max(values or [math.nan])


def _median(values):
    return statistics.median(values) if values else math.nan


def _span(values):
    return "%.1f..%.1f" % (min(values), max(values)) if values else "nan"


def _shown(value):
    if isinstance(value, float):
        return "nan" if math.isnan(value) else "%.1f" % value
    return str(value)


def print_table(results, out):
    width = max(len(measure) for _, measure, *_ in results.rows)
    section = None
    for name, measure, value, target, met in results.rows:
        if name != section:
            out.write("%s\n" % name)
            section = name
        verdict = "" if met is None else ("ok" if met else "MISSED")
        out.write("  %-*s %10s  %-8s %s\n" % (width, measure, _shown(value), target, verdict))
    for arrival, frame in results.unexpected_frames[:10]:
        out.write("  unexpected frame at %.3f: %s\n" % (arrival, frame.hex()))
    for onset in results.unexpected_onsets[:10]:
        out.write("  unexpected onset at %.3f: %.0f Hz (%s)\n"
                  % (onset.time, onset.frequency, onset.name or "not a tone of the pack"))


def write_csv(results, path):
    with open(path, "w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(["section", "measure", "value", "target", "met"])
        for name, measure, value, target, met in results.rows:
            writer.writerow([name, measure.strip(), _shown(value), target,
                             "" if met is None else ("yes" if met else "no")])


def write_events(results, path):
    with open(path, "w", newline="") as f:
        writer = csv.writer(f)
        writer.writerow(["kind", "phase", "what", "due", "arrivals", "lag_ms"])
        for event, arrivals in zip(results.expected_messages, results.arrivals):
            lag = "%.2f" % ((arrivals[0] - event.due) * 1000) if arrivals else ""
            writer.writerow(["display", event.phase, event.what, event.due, len(arrivals), lag])
        for event, onset in zip(results.expected_sounds, results.heard):
            lag = "%.2f" % ((onset.time - event.due) * 1000) if onset else ""
            writer.writerow(["sound", event.phase, event.what, event.due, int(bool(onset)), lag])
