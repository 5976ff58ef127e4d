"""Runs one round of the real program as an operator would and measures it from outside.

bench/run-round.sh sets up the headless session with tests/support/headless-session.sh
(a display, a PulseAudio server with a null sink, the serial line and its recorder) and
exports the program's environment in it; this starts the program there with a tone
pack as its voice pack and presses OK and START with xdotool (for an F3K round, first
chooses the task in the F3K panel). Recorders in processes of their own timestamp the
sink's monitor (parec) and every window mapped. With added audio latency the program
plays into the session's delayed sink, which reaches the recorded sink that much later.
"""

import argparse
import ctypes
import math
import os
import shlex
import signal
import subprocess
import sys
import time

from headless import controls, schedule, serial_line

from . import audio, calibrate, report, tonepack

ABOUT_TITLE_PREFIX = "Informazioni su "
START_AT_FRACTION = 0.3  # START is pressed this far into a second, far from its edges
# An F3K round's display messages count from this long after START: the one the panel
# sends at the press itself is not a second of the round.
FAI_FRAMES_FROM_S = 0.5
BUSY_EVERY_S = 5  # --busy-window: the user-interface thread held busy 2 s of every 5
DELAYED_SINK = "late"  # run-round.sh's add_pulse_delayed_sink, with --audio-latency
BENCH_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def sleep_until(wall_time):
    # The bench waits on the wall clock on purpose: it measures a real round.
    while (remaining := wall_time - time.time()) > 0:
        time.sleep(min(remaining, 0.5))


def wait_for(what, condition, timeout_s, poll_s=0.01):
    deadline = time.time() + timeout_s
    while time.time() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(poll_s)
    raise RuntimeError("timed out waiting for " + what)


def read_lines(path):
    try:
        with open(path) as f:
            return [line.rstrip("\n") for line in f]
    except FileNotFoundError:
        return []


class Processes:
    """The processes this run starts in the session, ended again, last started first;
    the session's own (display, sound server, serial line) are the shell library's."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        # The session's priority for recorders (realtime_recorders), when it has one.
        self.recorder_priority = shlex.split(os.environ.get("RECORDER_PRIORITY", ""))

    def start(self, argv, name, recorder=False, **kwargs):
        if recorder:
            argv = self.recorder_priority + argv
        kwargs.setdefault("stdout", open(os.path.join(self.work, name + ".out"), "w"))
        kwargs.setdefault("stderr", open(os.path.join(self.work, name + ".err"), "w"))
        process = subprocess.Popen(argv, **kwargs)
        self.processes.append((name, process))
        return process

    def stop_all(self):
        for _, process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
        for name, process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                print("bench: %s did not end on SIGTERM; killing it" % name, file=sys.stderr)
                process.kill()
                process.wait()


def capture_module(*args):
    return [sys.executable, "-m", "roundbench.capture", *args]


def proc_usage(pid):
    """CPU seconds (user + system, all threads) and peak resident memory in bytes."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    cpu_s = (int(fields[11]) + int(fields[12])) / ticks  # utime, stime
    peak = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                peak = int(line.split()[1]) * 1024
    return cpu_s, peak


def thread_usage(pid):
    """CPU seconds per thread name, threads of one name added up."""
    usage = {}
    ticks = os.sysconf("SC_CLK_TCK")
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/stat" % (pid, task)) as f:
                text = f.read()
        except FileNotFoundError:  # the thread ended meanwhile
            continue
        name = text[text.index("(") + 1:text.rindex(")")]
        fields = text.rsplit(")", 1)[1].split()
        usage[name] = usage.get(name, 0) + (int(fields[11]) + int(fields[12])) / ticks
    return usage


def source_revision():
    """The commit the program was built from, marked when the tree had changes."""
    git = ["git", "-C", os.path.dirname(BENCH_DIR)]
    commit = subprocess.run(git + ["rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    changed = subprocess.run(git + ["status", "--porcelain", "--untracked-files=no"],
                             capture_output=True, text=True).stdout.strip()
    return (commit or "unknown") + (" + uncommitted changes" if changed else "")


def xdotool_window(env, name_pattern):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name_pattern],
                           env=env, capture_output=True, text=True).stdout.split()
    return found[0] if found else None


def press(env, window, control):
    x, y = controls.click_point(control)
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"],
                   env=env, check=True)


class TimedClick:
    """A left click sent straight to the X server (XTest), timed: xdotool's own start-up
    and pointer moves take tens of milliseconds, too uncertain for the instant a round
    counts from. The pointer is placed beforehand."""

    def __init__(self, display):
        self._x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self._xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self._x11.XOpenDisplay.restype = ctypes.c_void_p
        self._x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                    ctypes.c_ulong]
        self._display = self._x11.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError("cannot open the display " + display)

    def click(self):
        """Presses and releases button 1; returns when the server has handled the release
        (a button's click reaches the program then), with that time."""
        self._xtst.XTestFakeButtonEvent(self._display, 1, 1, 0)
        self._xtst.XTestFakeButtonEvent(self._display, 1, 0, 0)
        self._x11.XSync(self._display, 0)
        return time.time()

    def close(self):
        self._x11.XCloseDisplay(self._display)


def type_into(env, keys_before, text, keys_after):
    """Keys, then text, then keys, to the control that has the keyboard."""
    for command, what in (("key", keys_before), ("type", [text]), ("key", keys_after)):
        if what:
            subprocess.run(["xdotool", command, "--delay", "50", *what], env=env, check=True)


def choose_fai_task(env, main, task, preparation_min, audio_lead_ms):
    """Opens the F3K panel, chooses the task (its id typed into the open list), sets the
    preparation and the audio lead when they are asked for, and closes the panel again."""
    press(env, main, "fai")
    time.sleep(0.5)
    press(env, main, "task-choice")
    time.sleep(0.5)
    type_into(env, [], task, ["Return"])
    time.sleep(0.3)
    for control, value in (("preparation-choice", preparation_min),
                           ("audio-lead", audio_lead_ms)):
        if value is not None:
            press(env, main, control)
            time.sleep(0.3)
            type_into(env, ["ctrl+a"], str(value), ["Tab"])
            time.sleep(0.3)
    press(env, main, "fai")  # the button that opened the panel closes it
    time.sleep(0.5)


def serve_live_page(env):
    """Turns the live page on in the program's settings file, on the port run-round.sh
    reserved for the session (SESSION_PORT), before the program starts; returns the port."""
    port = int(env["SESSION_PORT"])
    folder = os.path.join(env["XDG_CONFIG_HOME"], "veltaro")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "settings.ini"), "w") as f:
        f.write("[live]\non=true\nport=%d\n" % port)
    return port


def live_updates(recording, since, until):
    """Each live client's updates between since and until as display frames (arrival,
    b"Ammss\\r"), so that they are matched to the round's seconds as the serial line's are."""
    updates = {}
    for line in read_lines(recording):
        arrival, client, shown, _status = line.split()
        arrival = float(arrival)
        if since <= arrival < until:
            frame = b"A" + shown.replace(":", "").encode() + b"\r"
            updates.setdefault(int(client), []).append((arrival, frame))
    return updates


def window_busy_s(log):
    """The seconds the busy-window library held the user-interface thread, from its log."""
    began = [float(line.split()[1]) for line in read_lines(log) if line.startswith("busy ")]
    ended = [float(line.split()[1]) for line in read_lines(log) if line.startswith("free ")]
    return sum(e - b for b, e in zip(began, ended))


def serial_writes(log):
    """The display messages' writes the write-times probe logged: (moment, bytes)."""
    writes = []
    for line in read_lines(log):
        at, data = line.split()
        writes.append((float(at), bytes.fromhex(data)))
    return writes


def run(args):
    source = source_revision()  # now, as built; others may commit during the round
    work = args.session
    processes = Processes(work)
    path = lambda name: os.path.join(work, name)
    env = dict(os.environ)  # the session's display, sound server and program environment
    try:
        tonepack.generate(env["VELTARO_SOUND_DIR"])
        tonepack.generate_fai(env["VELTARO_FAI_VOICE_DIR"])

        parec = processes.start(["parec", "-d", "null.monitor", "--raw", "--format=s16le",
                                 "--rate=44100", "--channels=1", "--latency-msec=5"], "parec",
                                recorder=True, env=env, stdout=subprocess.PIPE)
        processes.start(capture_module("audio", path("audio.raw"), path("audio.log")),
                        "audio-recorder", recorder=True, env=env, stdin=parec.stdout)
        parec.stdout.close()
        wait_for("parec's first bytes", lambda: read_lines(path("audio.log")), 10)

        serial_times = calibrate.serial_line(env["VELTARO_COM1"])
        print("bench: calibrating the sound path", file=sys.stderr)
        tone = os.path.join(env["VELTARO_SOUND_DIR"], schedule.PREPARATION_CUES[0][1])
        stream_times = calibrate.open_stream(env["PULSE_SERVER"], tone)
        delayed_times = (calibrate.open_stream(env["PULSE_SERVER"], tone, DELAYED_SINK)
                         if args.audio_latency else [])
        paplay_times = calibrate.paplay(env, tone)
        player_times, player_block_ms = (calibrate.sound_player(env, args.sound_probe, tone)
                                         if args.sound_probe else ([], []))
        delayed_player_times = (
            calibrate.sound_player(dict(env, PULSE_SINK=DELAYED_SINK), args.sound_probe, tone)[0]
            if args.sound_probe and args.audio_latency else [])

        watcher = processes.start(capture_module("xmap", path("maps.txt")), "xmap",
                                  recorder=True, env=env, stdout=subprocess.PIPE, text=True)
        if watcher.stdout.readline().strip() != "ready":
            raise RuntimeError("the window watcher did not start")

        if args.live_clients is not None:
            live_port = serve_live_page(env)
        launched_at = time.time()
        program_env = dict(env, PULSE_SINK=DELAYED_SINK) if args.audio_latency else env
        # The moment of each display message's write (bench/probes/write_times.cpp), and
        # with --busy-window the end-to-end test's library: SIGUSR2 holds the
        # user-interface thread busy for 2 s and logs when (busy_window_preload.cpp).
        preloads = [lib for lib in (args.write_times, args.busy_window) if lib]
        program_env = dict(program_env, LD_PRELOAD=" ".join(preloads),
                           VELTARO_WRITE_LOG=path("writes.txt"),
                           VELTARO_TEST_LOG=path("busy.txt"))
        # Without the right to real-time scheduling or a raised priority (as a user
        # without RLIMIT_RTPRIO, RLIMIT_NICE or rtkit): what the round does then.
        denied = (["prlimit", "--rtprio=0:0", "--nice=0:0", "setpriv", "--bounding-set",
                   "-sys_nice", "--"] if args.no_realtime else [])
        program = processes.start(denied + [args.binary], "veltaro", env=program_env)

        def about_box_mapped():
            for line in read_lines(path("maps.txt")):
                stamp, _, title = (line.split(" ", 2) + ["", ""])[:3]
                if title.startswith(ABOUT_TITLE_PREFIX):
                    return float(stamp)
            return None

        about_mapped_at = wait_for("the about box", about_box_mapped, 30)
        about = wait_for("the about box by title",
                         lambda: xdotool_window(env, "^" + ABOUT_TITLE_PREFIX), 10, 0.05)
        press(env, about, "about-ok")
        main = wait_for("the main window",
                        lambda: xdotool_window(env, "^%s$" % args.title), 10, 0.05)
        time.sleep(1.0)  # let it settle as a person would before pressing START
        if args.task:
            choose_fai_task(env, main, args.task, args.preparation, args.audio_lead)
        live_connected = 0
        if args.live_clients:
            swarm = processes.start(
                [sys.executable, "-m", "roundbench.live_clients", str(live_port),
                 str(args.live_clients), path("live.txt")], "live-clients", recorder=True,
                env=env, stdout=subprocess.PIPE, text=True)
            ready = swarm.stdout.readline().split()
            if not ready or ready[0] != "ready":
                raise RuntimeError("the live page's clients did not connect")
            live_connected = int(ready[1])

        x, y = controls.click_point("start")
        subprocess.run(["xdotool", "mousemove", "--window", main, str(x), str(y)], env=env,
                       check=True)
        clicker = TimedClick(env["DISPLAY"])
        sleep_until(math.floor(time.time()) + 1 + START_AT_FRACTION)
        cpu_before, _ = proc_usage(program.pid)
        threads_before = thread_usage(program.pid)
        start_clicked_at = time.time()
        # The F3K round counts its seconds from the press (the program reads the clock
        # when the click reaches it), so its origin is the instant the X server has the
        # release, at most a little before the program sees it; the classic round counts
        # from the whole second the press fell within.
        pressed_at = clicker.click()
        clicker.close()
        start_second = math.floor(start_clicked_at)
        if args.perf:
            # Sampling costs the program some CPU of its own; the figures of such a run
            # are for finding causes, not for judging targets.
            processes.start(["perf", "record", "-F", "997", "--call-graph", "dwarf,16384",
                           "-p", str(program.pid), "-o", args.perf], "perf")

        if args.task:
            messages, sounds, last_due = schedule.fai_round_events(
                pressed_at, args.task, preparation_s=60 * (args.preparation or 5),
                working_seconds_measured=args.work_seconds)
            frames_from = pressed_at + FAI_FRAMES_FROM_S
        else:
            messages, sounds, last_due = schedule.round_events(start_second, args.work_seconds)
            frames_from = start_clicked_at
        print("bench: round started; measuring until %s (%d s)"
              % (time.strftime("%H:%M:%S", time.localtime(last_due + report.LATE_LIMIT_S)),
                 last_due - start_second), file=sys.stderr)
        if args.busy_window:
            # Busy 2 s of every BUSY_EVERY_S, from the round's first second to its end.
            held_at = start_clicked_at + 1
            while held_at + BUSY_EVERY_S < last_due:
                sleep_until(held_at)
                program.send_signal(signal.SIGUSR2)
                held_at += BUSY_EVERY_S
        sleep_until(last_due + report.LATE_LIMIT_S)
        if program.poll() is not None:
            raise RuntimeError("the program ended during the round (exit %s)"
                               % program.returncode)
        cpu_after, peak_rss = proc_usage(program.pid)
        threads_after = thread_usage(program.pid)
        ended_at = time.time()
        load = os.getloadavg()
        # The delayed sink again, to see whether its delay moved during the round.
        delayed_after_times = (calibrate.open_stream(env["PULSE_SERVER"], tone, DELAYED_SINK)
                               if args.audio_latency else [])
        processes.stop_all()

        frames = serial_line.messages(path("serial.txt"))
        clock = audio.SampleClock(path("audio.log"))
        samples = audio.load_samples(path("audio.raw"))
        live_frames = live_updates(path("live.txt"), frames_from, last_due + report.LATE_LIMIT_S)
        onsets = audio.find_onsets(samples, clock)

        until = last_due + report.LATE_LIMIT_S
        heard_at = [o.time for o in onsets]
        press_frame = next((t for t, _ in frames if t >= pressed_at), math.nan)
        said = [line for line in read_lines(path("veltaro.err"))
                if line.startswith("veltaro: engine thread")]
        results = report.Results(
            expected_messages=messages, expected_sounds=sounds,
            frames=[f for f in frames if frames_from <= f[0] < until],
            onsets=[o for o in onsets if start_clicked_at <= o.time < until],
            calibration=report.Calibration(
                serial=report.match_stimuli(
                    serial_times, [t for t, f in frames if f.startswith(b"C")]),
                open_stream=report.match_stimuli(stream_times, heard_at),
                delayed_stream=report.match_stimuli(delayed_times, heard_at),
                paplay=report.match_stimuli(paplay_times, heard_at),
                player=report.match_stimuli(player_times, heard_at),
                delayed_player=report.match_stimuli(delayed_player_times, heard_at),
                delayed_stream_after=report.match_stimuli(delayed_after_times, heard_at),
                player_block_ms=player_block_ms, drift_ms=clock.drift_ms),
            cpu_percent=100 * (cpu_after - cpu_before) / (ended_at - start_clicked_at),
            threads_percent={name: 100 * (cpu - threads_before.get(name, 0))
                             / (ended_at - start_clicked_at)
                             for name, cpu in threads_after.items()},
            peak_rss_bytes=peak_rss, startup_s=about_mapped_at - launched_at,
            round_seconds=ended_at - start_clicked_at, load_average=load,
            source=source, task=args.task, added_latency_ms=args.audio_latency,
            audio_lead_ms=args.audio_lead or 0, preparation_min=args.preparation or 5,
            live_clients=args.live_clients, live_connected=live_connected,
            live_frames=live_frames,
            press_delivery_s=press_frame - pressed_at if args.task else math.nan,
            press_at_s=pressed_at if args.task else math.nan,
            scheduling=said[0][len("veltaro: "):] if said else "",
            window_busy_s=window_busy_s(path("busy.txt")),
            writes=serial_writes(path("writes.txt")) if args.write_times else None)
        report.print_table(results, sys.stdout)
        if args.csv:
            report.write_csv(results, args.csv)
        if args.events:
            report.write_events(results, args.events)
        return 0 if results.all_targets_met() else 1
    finally:
        processes.stop_all()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", required=True, help="the veltaro program")
    parser.add_argument("--sound-probe", help="the sound-latency probe, to time the "
                        "platform's player on its own before the round")
    parser.add_argument("--title", default="Veltaro", help="the main window's title")
    parser.add_argument("--task", help="an F3K task's id (A10): run its round, chosen in "
                        "the F3K panel, instead of the classic round")
    parser.add_argument("--preparation", type=int, metavar="MIN",
                        help="the F3K panel's preparation, 2 to 15 minutes (default: the "
                        "panel's, 5)")
    parser.add_argument("--work-seconds", type=int,
                        help="seconds of working time (task C: of the first attempt's "
                        "window) to measure; the whole of it also measures the rest of the "
                        "round (default: all of it)")
    parser.add_argument("--audio-latency", type=int, default=0, metavar="MS",
                        help="the program plays into a sink that adds this much latency "
                        "before the recorded one (default 0)")
    parser.add_argument("--audio-lead", type=int, metavar="MS",
                        help="the F3K panel's audio lead (default: the added latency, set "
                        "only with --audio-latency)")
    parser.add_argument("--live-clients", type=int, metavar="N",
                        help="serve the live page, with N WebSocket clients on it from "
                        "before START (0: served, no clients)")
    parser.add_argument("--no-realtime", action="store_true",
                        help="run the program without the right to real-time scheduling "
                             "or a raised priority")
    parser.add_argument("--busy-window", metavar="LIBRARY",
                        help="preload the end-to-end test's busy-window library and hold "
                        "the user-interface thread busy 2 s of every %d during the round"
                        % BUSY_EVERY_S)
    parser.add_argument("--write-times", metavar="LIBRARY",
                        help="preload the write-times probe, to time each display "
                        "message's write apart from the serial line's delay")
    parser.add_argument("--csv", help="write the table here as CSV")
    parser.add_argument("--events", help="write every expected event and its lag here as CSV")
    parser.add_argument("--session", required=True,
                        help="the headless session's folder, where the recordings go")
    parser.add_argument("--perf", metavar="FILE",
                        help="record a perf profile of the program from START on into FILE")
    args = parser.parse_args()
    try:
        working_s = (schedule.fai_first_window_seconds(args.task) if args.task
                     else schedule.WORKING_S)
    except ValueError as not_one:
        parser.error(str(not_one))
    if args.work_seconds is None:
        args.work_seconds = working_s
    if not 1 <= args.work_seconds <= working_s:
        parser.error("--work-seconds must be 1 to %d" % working_s)
    if args.audio_latency < 0:
        parser.error("--audio-latency must be 0 or more")
    if args.audio_lead is None and args.audio_latency and args.task:
        args.audio_lead = args.audio_latency
    if args.live_clients is not None and not 0 <= args.live_clients <= 1000:
        parser.error("--live-clients must be 0 to 1000")
    for option, value in (("--audio-lead", args.audio_lead), ("--preparation", args.preparation)):
        if value is not None and not args.task:
            parser.error("%s is the F3K panel's; it needs --task" % option)
    if args.preparation is not None and not 2 <= args.preparation <= 15:
        parser.error("--preparation must be 2 to 15 minutes")
    try:
        return run(args)
    except (RuntimeError, subprocess.CalledProcessError) as failure:
        print("bench: the run failed: %s" % failure, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
