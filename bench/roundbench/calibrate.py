"""Stimuli at known wall times, to measure the measuring chain and the sound player.

Each function plays or writes at known times and returns those times; the recorders
then show how much later each arrived.
"""

import ctypes
import math
import os
import subprocess
import time
import wave

COUNT = 5


def _at_half_seconds(action):
    times = []
    for _ in range(COUNT):
        target = math.floor(time.time()) + 1.5
        while (remaining := target - time.time()) > 0:
            time.sleep(remaining)
        times.append(time.time())
        action()
    return times


def serial_line(pty_path):
    """Frames written into the program's end of the line."""
    fd = os.open(pty_path, os.O_WRONLY | os.O_NOCTTY)
    try:
        return _at_half_seconds(lambda: os.write(fd, b"C0000\r"))
    finally:
        os.close(fd)


class _SampleSpec(ctypes.Structure):
    _fields_ = [("format", ctypes.c_int), ("rate", ctypes.c_uint32),
                ("channels", ctypes.c_uint8)]


class _BufferAttr(ctypes.Structure):
    _fields_ = [(name, ctypes.c_uint32)
                for name in ("maxlength", "tlength", "prebuf", "minreq", "fragsize")]


_PA_STREAM_PLAYBACK = 1
_PA_SAMPLE_S16LE = 3
_PA_DEFAULT = 0xFFFFFFFF


def open_stream(server, tone_file, sink=None):
    """The tone written into a playback stream that is already open, with 10 ms of
    buffer: what remains is the sink's and the recorder's own delay (into another sink
    than the server's default, the delay added on the way from it too)."""
    simple = ctypes.cdll.LoadLibrary("libpulse-simple.so.0")
    simple.pa_simple_new.restype = ctypes.c_void_p
    simple.pa_simple_new.argtypes = [
        ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p,
        ctypes.POINTER(_SampleSpec), ctypes.c_void_p, ctypes.POINTER(_BufferAttr),
        ctypes.POINTER(ctypes.c_int)]
    simple.pa_simple_write.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t,
                                       ctypes.POINTER(ctypes.c_int)]
    simple.pa_simple_free.argtypes = [ctypes.c_void_p]
    with wave.open(tone_file) as tone:
        rate = tone.getframerate()
        pcm = tone.readframes(tone.getnframes())
    error = ctypes.c_int()
    attr = _BufferAttr(_PA_DEFAULT, rate * 2 // 100, _PA_DEFAULT, _PA_DEFAULT, _PA_DEFAULT)
    stream = simple.pa_simple_new(server.encode(), b"veltaro-bench", _PA_STREAM_PLAYBACK,
                                  sink.encode() if sink else None,
                                  b"calibration", ctypes.byref(_SampleSpec(_PA_SAMPLE_S16LE,
                                                                           rate, 1)),
                                  None, ctypes.byref(attr), ctypes.byref(error))
    if not stream:
        raise RuntimeError("cannot open a playback stream (pulse error %d)" % error.value)
    try:
        return _at_half_seconds(
            lambda: simple.pa_simple_write(stream, pcm, len(pcm), ctypes.byref(error)))
    finally:
        time.sleep(0.5)
        simple.pa_simple_free(stream)


def paplay(env, tone_file):
    """A fresh paplay per tone: a process start, a connection and a new stream each."""
    return _at_half_seconds(lambda: subprocess.run(["paplay", tone_file], env=env, check=True))


def sound_player(env, probe, tone_file):
    """The platform's player in the sound-latency probe: (request times, ms inside play())."""
    output = subprocess.run([probe, tone_file, str(COUNT)], env=env, check=True,
                            capture_output=True, text=True).stdout.split("\n")
    pairs = [line.split() for line in output if line.strip()]
    return [float(t) for t, _ in pairs], [float(ms) for _, ms in pairs]
