#!/usr/bin/env python3
"""Prints the length and loudness of every clip in assets/sound/ (or the files given).

    python3 tools/check_sounds.py
    python3 tools/check_sounds.py assets/sound/blade.wav

Columns: duration in seconds, sample rate and channels, peak, RMS over the
whole clip and RMS of the loudest 100 ms window (all in dBFS), file size. For
the music loops ("bg..." names) it also prints the loop seam: the step from
the last frame to the first, beside the largest and the typical (median)
step between neighbouring frames inside the loop; a seamless loop's seam step
is no larger than the steps inside it. For effects it prints the first and
last sample, which should be (near) zero so that nothing clicks.

Only the standard library is used. Exits with status 1 when a file cannot be
read or is not 16-bit PCM.
"""

import array
import math
import os
import sys
import wave


def db(v):
    return 20.0 * math.log10(v) if v > 1e-12 else float("-inf")


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError("not 16-bit PCM")
        ch = w.getnchannels()
        sr = w.getframerate()
        raw = w.readframes(w.getnframes())
    a = array.array("h")
    a.frombytes(raw)
    if sys.byteorder == "big":
        a.byteswap()
    chans = [[v / 32768.0 for v in a[c::ch]] for c in range(ch)]
    return sr, chans


def loudest_window_rms(chans, sr, window=0.1):
    n = len(chans[0])
    w = min(n, max(1, int(window * sr)))
    sq = [sum(c[i] * c[i] for c in chans) / len(chans) for i in range(n)]
    acc = sum(sq[:w])
    best = acc
    for i in range(w, n):
        acc += sq[i] - sq[i - w]
        best = max(best, acc)
    return math.sqrt(max(best, 0.0) / w)


def seam(chans):
    """(seam step, largest inner step, median inner step), each the max over channels."""
    seam_step = max(abs(c[0] - c[-1]) for c in chans)
    inner_max = 0.0
    medians = []
    for c in chans:
        steps = sorted(abs(c[i + 1] - c[i]) for i in range(len(c) - 1))
        inner_max = max(inner_max, steps[-1])
        medians.append(steps[len(steps) // 2])
    return seam_step, inner_max, max(medians)


def report(path):
    sr, chans = read_wav(path)
    n = len(chans[0])
    allv = [v for c in chans for v in c]
    pk = max(abs(v) for v in allv) if allv else 0.0
    level = math.sqrt(sum(v * v for v in allv) / len(allv)) if allv else 0.0
    st = loudest_window_rms(chans, sr)
    name = os.path.splitext(os.path.basename(path))[0]
    line = "%-13s %6.2f s  %5d Hz %s  peak %6.1f  rms %6.1f  loudest100ms %6.1f  %8d B" % (
        name, n / sr, sr, "st" if len(chans) == 2 else "mo", db(pk), db(level), db(st),
        os.path.getsize(path))
    if name.startswith("bg"):
        s, mx, med = seam(chans)
        line += "  seam %.4f (inner max %.4f, median %.4f)" % (s, mx, med)
    else:
        line += "  edges %.4f %.4f" % (max(abs(c[0]) for c in chans), max(abs(c[-1]) for c in chans))
    return line, os.path.getsize(path)


def main(argv):
    if argv:
        paths = argv
    else:
        here = os.path.dirname(os.path.abspath(__file__))
        folder = os.path.normpath(os.path.join(here, "..", "assets", "sound"))
        paths = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".wav"))
    total = 0
    status = 0
    print("levels in dBFS")
    for p in paths:
        try:
            line, size = report(p)
        except (OSError, ValueError, wave.Error) as e:
            print("%s: %s" % (p, e))
            status = 1
            continue
        total += size
        print(line)
    print("total %.2f MB in %d files" % (total / 1e6, len(paths)))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
