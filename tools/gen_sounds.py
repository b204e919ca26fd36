#!/usr/bin/env python3
"""Synthesises every sound clip and both music loops of the game.

Only the Python standard library is used, and every random draw comes from a
generator seeded per clip, so a run always writes the same files bit for bit.

    python3 tools/gen_sounds.py                 # all clips into assets/sound/
    python3 tools/gen_sounds.py blade tank      # only these clips
    python3 tools/gen_sounds.py --out /tmp/a    # into /tmp/a/sound/ instead (the root stands for assets/)

Effects are 16-bit mono at 44100 Hz; the two music loops are 16-bit stereo at
22050 Hz (half the size, and nothing in them needs more than 11 kHz).

Loudness: every effect is brought to the same short-term loudness (the RMS of
its loudest 100 ms window) and then peak-limited to -3 dBFS, so none stands
out; the music loops are set to -14 dBFS RMS over the whole loop, well under
the effects. tools/check_sounds.py prints the figures.

The music loops are rendered into a buffer of exactly a whole number of bars
and every note, tail and echo that runs past the end is wrapped round to the
start; the reverb and the limiter are run over the loop periodically as well,
so the last sample leads into the first without a seam.
"""

import argparse
import array
import math
import os
import random
import sys
import wave
from collections import deque

from artlib import add_root_options

SR = 44100          # effects, Hz
MSR = 22050         # music, Hz
TWO_PI = 2.0 * math.pi

CEILING_DB = -3.0           # peak ceiling of every clip, dBFS
EFFECT_TARGET_DB = -10.0    # loudest-100-ms RMS of a punchy effect, dBFS
MUSIC_TARGET_DB = -14.0     # whole-loop RMS of the music, dBFS
SHORT_WINDOW_S = 0.1        # window of the short-term loudness measure


def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def gain_to_db(g):
    return 20.0 * math.log10(g) if g > 1e-12 else -240.0


# ---------------------------------------------------------------------------
# Basic signals
# ---------------------------------------------------------------------------

def nsamp(seconds, sr=SR):
    return int(round(seconds * sr))


def noise(rng, n):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n)]


def add_into(dst, src, start=0, gain=1.0):
    """Adds src into dst from index start; whatever falls past dst's end is dropped."""
    if start < 0:
        src = src[-start:]
        start = 0
    end = min(len(dst), start + len(src))
    for i in range(start, end):
        dst[i] += src[i - start] * gain
    return dst


def scale(x, g):
    return [v * g for v in x]


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def drive(x, amount):
    """tanh saturation, normalised so that small signals keep unit gain."""
    t = math.tanh
    inv = 1.0 / amount
    return [t(v * amount) * inv for v in x]


def exp_env(n, tau, sr=SR, attack=0.001):
    """Linear rise over `attack` seconds, then exponential decay with time constant tau."""
    a = max(1, int(attack * sr))
    k = math.exp(-1.0 / (tau * sr))
    out = [0.0] * n
    v = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = v
            v *= k
    return out


def line_env(n, points, sr=SR):
    """Piecewise-linear envelope through (seconds, level) points; holds the last level."""
    out = [0.0] * n
    pts = sorted(points)
    j = 0
    for i in range(n):
        t = i / sr
        while j + 1 < len(pts) and pts[j + 1][0] <= t:
            j += 1
        if j + 1 >= len(pts):
            out[i] = pts[-1][1]
            continue
        t0, v0 = pts[j]
        t1, v1 = pts[j + 1]
        if t <= t0:
            out[i] = v0
        else:
            out[i] = v0 + (v1 - v0) * (t - t0) / (t1 - t0)
    return out


def glide(n, f0, f1, tau, sr=SR):
    """Per-sample frequency moving exponentially from f0 towards f1 (time constant tau)."""
    k = math.exp(-1.0 / (tau * sr))
    out = [0.0] * n
    d = f0 - f1
    for i in range(n):
        out[i] = f1 + d
        d *= k
    return out


def smooth_random(rng, n, step_s, lo, hi, sr=SR):
    """A slowly wandering control signal: random points every step_s, cosine-interpolated."""
    m = int(n / (step_s * sr)) + 3
    pts = [rng.uniform(lo, hi) for _ in range(m)]
    out = [0.0] * n
    step = step_s * sr
    for i in range(n):
        p = i / step
        k = int(p)
        f = p - k
        w = 0.5 - 0.5 * math.cos(math.pi * f)
        out[i] = pts[k] + (pts[k + 1] - pts[k]) * w
    return out


def norm_peak(x, level=1.0):
    """Scales x so that its largest magnitude is level (used before saturation stages)."""
    p = max((abs(v) for v in x), default=0.0)
    return [v * level / p for v in x] if p > 0.0 else x


def fade_edges(x, in_s=0.001, out_s=0.01, sr=SR):
    """Short fades so that a clip starts and ends exactly at zero (no click)."""
    n = len(x)
    a = max(1, int(in_s * sr))
    b = max(1, int(out_s * sr))
    for i in range(min(a, n)):
        x[i] *= i / a
    for i in range(min(b, n)):
        x[n - 1 - i] *= i / b
    return x


# ---------------------------------------------------------------------------
# Band-limited oscillators (wavetables with as many harmonics as fit below Nyquist)
# ---------------------------------------------------------------------------

TABLE_SIZE = 4096
TABLE_MASK = TABLE_SIZE - 1
_SINE = [math.sin(TWO_PI * i / TABLE_SIZE) for i in range(TABLE_SIZE)]
_TABLES = {}
_HARM_STEPS = (1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256)


def _table(kind, nharm):
    key = (kind, nharm)
    t = _TABLES.get(key)
    if t is not None:
        return t
    t = [0.0] * TABLE_SIZE
    for k in range(1, nharm + 1):
        if kind == "square" and k % 2 == 0:
            continue
        amp = 1.0 / k
        for i in range(TABLE_SIZE):
            t[i] += _SINE[(k * i) & TABLE_MASK] * amp
    peak = max(abs(v) for v in t) or 1.0
    t = [v / peak for v in t]
    _TABLES[key] = t
    return t


def _harmonics_for(freq, sr):
    limit = int(0.45 * sr / max(freq, 1.0))
    best = 1
    for h in _HARM_STEPS:
        if h <= limit:
            best = h
    return best


def osc(kind, freq, n, sr=SR, phase=0.0):
    """Oscillator of kind "sine", "saw" or "square"; freq is a number or a per-sample list."""
    if isinstance(freq, (int, float)):
        fmax = freq
        const = True
    else:
        fmax = max(freq)
        const = False
    table = _SINE if kind == "sine" else _table(kind, _harmonics_for(fmax, sr))
    out = [0.0] * n
    ph = (phase % 1.0) * TABLE_SIZE
    scale_ = TABLE_SIZE / sr
    inc = freq * scale_ if const else 0.0
    for i in range(n):
        if not const:
            inc = freq[i] * scale_
        k = int(ph)
        fr = ph - k
        a = table[k]
        out[i] = a + (table[(k + 1) & TABLE_MASK] - a) * fr
        ph += inc
        if ph >= TABLE_SIZE:
            ph -= TABLE_SIZE
    return out


def sine_sweep(freqs, sr=SR):
    """Sine following a per-sample frequency list (cheap; used for thumps and sweeps)."""
    out = [0.0] * len(freqs)
    ph = 0.0
    s = math.sin
    for i, f in enumerate(freqs):
        out[i] = s(ph)
        ph += TWO_PI * f / sr
    return out


# ---------------------------------------------------------------------------
# Filters
# ---------------------------------------------------------------------------

def _coeffs(kind, f, q, sr):
    f = min(max(f, 10.0), 0.45 * sr)
    w = TWO_PI * f / sr
    c = math.cos(w)
    alpha = math.sin(w) / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - c) / 2, 1 - c, (1 - c) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + c) / 2, -(1 + c), (1 + c) / 2
    elif kind == "bp":     # 0 dB at the centre
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0 = 1 + alpha
    return b0 / a0, b1 / a0, b2 / a0, (-2 * c) / a0, (1 - alpha) / a0


def biquad(x, kind, freq, q=0.707, sr=SR):
    """Second-order filter (lp, hp, bp); freq is a number or a per-sample list (updated every 16 samples)."""
    n = len(x)
    out = [0.0] * n
    const = isinstance(freq, (int, float))
    b0, b1, b2, a1, a2 = _coeffs(kind, freq if const else freq[0], q, sr)
    x1 = x2 = y1 = y2 = 0.0
    for i in range(n):
        if not const and (i & 15) == 0:
            b0, b1, b2, a1, a2 = _coeffs(kind, freq[i], q, sr)
        xi = x[i]
        y = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2 = x1
        x1 = xi
        y2 = y1
        y1 = y
        out[i] = y
    return out


def onepole_lp(x, freq, sr=SR):
    a = 1.0 - math.exp(-TWO_PI * freq / sr)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def onepole_hp(x, freq, sr=SR):
    lp = onepole_lp(x, freq, sr)
    return [a - b for a, b in zip(x, lp)]


def formants(src, bands, sr=SR):
    """Parallel band-pass formant bank: bands = [(freq or per-sample list, bandwidth Hz, gain), ...]."""
    out = [0.0] * len(src)
    for f, bw, g in bands:
        fc = f if isinstance(f, (int, float)) else sum(f) / len(f)
        y = biquad(src, "bp", f, q=max(fc / bw, 0.5), sr=sr)
        for i, v in enumerate(y):
            out[i] += v * g
    return out


def grains(rng, n, events, sr=SR):
    """Sparse short noise clicks: events = [(time s, length s, gain), ...]."""
    out = [0.0] * n
    for t, length, g in events:
        i0 = nsamp(t, sr)
        m = max(2, nsamp(length, sr))
        for k in range(m):
            i = i0 + k
            if 0 <= i < n:
                out[i] += (2.0 * rng.random() - 1.0) * g * (1.0 - k / m) ** 2
    return out


# ---------------------------------------------------------------------------
# Loudness: measurement, look-ahead limiter, normalisation
# ---------------------------------------------------------------------------

def peak(x):
    return max((abs(v) for v in x), default=0.0)


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


def short_term_rms(x, sr=SR, window=SHORT_WINDOW_S):
    """RMS of the loudest window (the whole clip when it is shorter than one window)."""
    w = min(len(x), max(1, int(window * sr)))
    acc = 0.0
    sq = [v * v for v in x]
    for i in range(w):
        acc += sq[i]
    best = acc
    for i in range(w, len(x)):
        acc += sq[i] - sq[i - w]
        if acc > best:
            best = acc
    return math.sqrt(max(best, 0.0) / w)


def _running_min(vals, half):
    """min over [i - half, i + half] for every i, in O(n)."""
    n = len(vals)
    out = [0.0] * n
    dq = deque()
    j = 0
    for i in range(n):
        hi = min(n - 1, i + half)
        while j <= hi:
            while dq and vals[dq[-1]] >= vals[j]:
                dq.pop()
            dq.append(j)
            j += 1
        while dq[0] < i - half:
            dq.popleft()
        out[i] = vals[dq[0]]
    return out


def limiter_gain(channels, ceiling, sr, lookahead_s=0.0015, release_s=0.06):
    """Gain curve that keeps every channel under ceiling without a hard edge.

    The required gain is min-held over twice the look-ahead, released
    exponentially and then averaged over the look-ahead window, which keeps the
    smoothed gain at or below the required gain at every sample.
    """
    n = len(channels[0])
    need = [1.0] * n
    for ch in channels:
        for i, v in enumerate(ch):
            a = abs(v)
            if a > ceiling:
                g = ceiling / a
                if g < need[i]:
                    need[i] = g
    half = max(1, int(lookahead_s * sr))
    held = _running_min(need, 2 * half)
    rel = 1.0 - math.exp(-1.0 / (release_s * sr))
    g = 1.0
    for i in range(n):
        h = held[i]
        g = h if h < g else g + (h - g) * rel
        held[i] = g
    # centred moving average over 2*half+1 samples
    out = [0.0] * n
    w = 2 * half + 1
    acc = sum(held[0:min(n, half + 1)]) + half * held[0]
    for i in range(n):
        out[i] = acc / w
        add_i = i + half + 1
        sub_i = i - half
        acc += held[add_i] if add_i < n else held[-1]
        acc -= held[sub_i] if sub_i >= 0 else held[0]
    return out


def normalise_effect(x, target_db, sr=SR):
    """Short-term loudness to target_db, peaks limited to the ceiling (a few passes)."""
    ceiling = db_to_gain(CEILING_DB)
    for _ in range(16):
        st = short_term_rms(x, sr)
        if st <= 0.0:
            return x
        g = db_to_gain(target_db) / st
        x = [v * g for v in x]
        lg = limiter_gain([x], ceiling * 0.999, sr)
        x = [v * k for v, k in zip(x, lg)]
        if abs(gain_to_db(short_term_rms(x, sr)) - target_db) < 0.25:
            break
    return x


# ---------------------------------------------------------------------------
# Effects (mono, 44100 Hz). Each returns a list of floats; loudness is set later.
# ---------------------------------------------------------------------------

def sfx_blade(rng):
    """Sword swish: a band-passed air sweep, a light cut and the blade's metallic ring."""
    n = nsamp(0.42)
    t_peak = 0.05
    fc = [0.0] * n
    for i in range(n):
        t = i / SR
        if t < t_peak:
            fc[i] = 700.0 * (4500.0 / 700.0) ** (t / t_peak)
        else:
            fc[i] = 1400.0 + 3100.0 * math.exp(-(t - t_peak) / 0.07)
    whoosh = biquad(noise(rng, n), "bp", fc, q=1.4)
    env = [0.0] * n
    for i in range(n):
        t = i / SR
        env[i] = (t / t_peak) ** 1.5 if t < t_peak else math.exp(-(t - t_peak) / 0.055)
    out = mul(whoosh, env)
    # the cut: a short dull chop where the swing lands
    cut_n = nsamp(0.12)
    chop = mul(biquad(noise(rng, cut_n), "lp", 1800.0), exp_env(cut_n, 0.018))
    thud = mul(sine_sweep(glide(cut_n, 240.0, 90.0, 0.02)), exp_env(cut_n, 0.03))
    add_into(out, chop, nsamp(0.055), 0.6)
    add_into(out, thud, nsamp(0.055), 0.5)
    # the ring: inharmonic partials, slightly detuned pairs so they shimmer
    ring_n = nsamp(0.34)
    ring = [0.0] * ring_n
    for f, a, tau in ((2480.0, 1.0, 0.13), (3715.0, 0.7, 0.10), (5230.0, 0.5, 0.08),
                      (6950.0, 0.35, 0.06), (8410.0, 0.2, 0.05)):
        for df in (0.0, 6.0):
            w = TWO_PI * (f + df) / SR
            k = math.exp(-1.0 / (tau * SR))
            v = a * 0.5
            for i in range(ring_n):
                ring[i] += math.sin(w * i) * v
                v *= k
    add_into(out, mul(ring, exp_env(ring_n, 10.0, attack=0.002)), nsamp(0.04), 0.22)
    return out


def sfx_pistol(rng):
    """Pistol crack: a hard click, a bright crack, a short body and a little room."""
    n = nsamp(0.45)
    nz = noise(rng, n)
    click = mul(nz, exp_env(n, 0.0015, attack=0.0002))
    crack = mul(biquad(noise(rng, n), "hp", 1500.0), exp_env(n, 0.012, attack=0.0003))
    body = mul(biquad(noise(rng, n), "lp", 1800.0), exp_env(n, 0.045, attack=0.0005))
    thump = mul(sine_sweep(glide(n, 230.0, 70.0, 0.03)), exp_env(n, 0.05, attack=0.0005))
    room = mul(biquad(noise(rng, n), "lp", 900.0), exp_env(n, 0.14, attack=0.004))
    out = [0.8 * a + 0.9 * b + 0.7 * c + 0.8 * d + 0.16 * e
           for a, b, c, d, e in zip(click, crack, body, thump, room)]
    return drive(out, 1.6)


def _gunshot(rng, n, pitch, weight):
    click = mul(noise(rng, n), exp_env(n, 0.002, attack=0.0002))
    crack = mul(biquad(noise(rng, n), "hp", 1200.0), exp_env(n, 0.011, attack=0.0003))
    body = mul(biquad(noise(rng, n), "lp", 1200.0 * pitch), exp_env(n, 0.05, attack=0.0005))
    thump = mul(sine_sweep(glide(n, 170.0 * pitch, 45.0, 0.035)), exp_env(n, 0.07, attack=0.0005))
    return [weight * (0.8 * b + 0.9 * c + 1.0 * d) for b, c, d in zip(crack, body, thump)], \
        [weight * a for a in click]


def sfx_gun(rng):
    """Heavy gun burst: four rounds at about 700 a minute, bolt clacks, a rolling tail."""
    n = nsamp(0.68)
    out = [0.0] * n
    clicks = [0.0] * n
    shot_n = nsamp(0.25)
    for k in range(4):
        t = k * 0.086 + rng.uniform(-0.003, 0.003)
        shot, click = _gunshot(rng, shot_n, rng.uniform(0.94, 1.06), 1.0 - 0.06 * k)
        add_into(out, shot, nsamp(t))
        add_into(clicks, click, nsamp(t))
        clack_n = nsamp(0.03)
        clack = mul(biquad(noise(rng, clack_n), "bp", 3400.0, q=6.0), exp_env(clack_n, 0.006))
        add_into(out, clack, nsamp(t + 0.038), 0.5)
    tail = mul(biquad(noise(rng, n), "lp", 450.0), line_env(n, [(0, 0), (0.02, 1), (0.34, 0.8), (0.68, 0)]))
    add_into(out, tail, 0, 0.35)
    # the muzzle clicks go on after the saturation so that each round keeps its edge
    return [a + 1.6 * b for a, b in zip(drive(out, 2.0), clicks)]


def sfx_saw(rng):
    """Chainsaw: the engine revs up, bites (pitch sags under load, grit), then revs free."""
    n = nsamp(0.78)
    f0 = [0.0] * n
    jitter = smooth_random(rng, n, 0.02, -0.025, 0.025)
    for i in range(n):
        t = i / SR
        if t < 0.12:
            f = 62.0 + (128.0 - 62.0) * (1 - math.exp(-t / 0.04))
        elif t < 0.3:
            f = 128.0 + 6.0 * (t - 0.12) / 0.18
        elif t < 0.58:
            f = 134.0 - 30.0 * math.sin(math.pi * (t - 0.3) / 0.28) ** 0.7
        else:
            f = 134.0 + 8.0 * (t - 0.58) / 0.2
        f0[i] = f * (1.0 + jitter[i])
    a = osc("saw", f0, n)
    b = osc("square", [f * 2.003 for f in f0], n)
    eng = drive([0.8 * x + 0.35 * y for x, y in zip(a, b)], 4.0)
    eng = [0.6 * x + 0.9 * y for x, y in zip(biquad(eng, "lp", 4200.0), biquad(eng, "bp", 1800.0, q=0.9))]
    # chain rattle, pulsed by the engine cycle
    chain = biquad(noise(rng, n), "hp", 2600.0)
    ph = 0.0
    for i in range(n):
        ph += f0[i] / SR
        m = 0.5 + 0.5 * math.sin(TWO_PI * ph)
        chain[i] *= m * m
    grit = mul(biquad(noise(rng, n), "bp", 1200.0, q=1.0),
               line_env(n, [(0, 0), (0.3, 0), (0.36, 1), (0.55, 1), (0.6, 0)]))
    out = [x + 0.35 * y + 0.45 * z for x, y, z in zip(eng, chain, grit)]
    out = drive(norm_peak(out), 2.5)    # a flat, snarling buzz rather than a spiky one
    env = line_env(n, [(0, 0), (0.008, 1), (0.63, 1), (0.78, 0)])
    return mul(out, env)


def sfx_explosion(rng):
    """Explosion: a crack, a falling roar of noise, a sub thump, rumble and falling debris."""
    n = nsamp(1.9)
    crack = mul(noise(rng, n), exp_env(n, 0.004, attack=0.0002))
    fc = [200.0 + 5800.0 * math.exp(-(i / SR) / 0.12) for i in range(n)]
    roar = mul(biquad(noise(rng, n), "lp", fc, q=0.8), exp_env(n, 0.42, attack=0.003))
    rumble = mul(biquad(noise(rng, n), "lp", 110.0, q=0.9), exp_env(n, 0.7, attack=0.01))
    sub = mul(sine_sweep(glide(n, 110.0, 32.0, 0.08)), exp_env(n, 0.3, attack=0.002))
    events = []
    for _ in range(45):
        t = 0.06 + 1.2 * rng.random() ** 1.7
        events.append((t, rng.uniform(0.001, 0.004), rng.uniform(0.3, 1.0) * math.exp(-t / 0.5)))
    debris = biquad(grains(rng, n, events), "bp", 3200.0, q=0.8)
    out = [1.0 * b + 2.5 * c + 0.9 * d + 0.6 * e for b, c, d, e in zip(roar, rumble, sub, debris)]
    out = [v + 1.5 * a for v, a in zip(drive(out, 1.8), crack)]
    return mul(out, line_env(n, [(0, 1), (1.5, 1), (1.9, 0)]))


def _voice_source(rng, f0, n, breath, sub=0.0):
    """Rough vocal source: a band-limited saw on the pitch curve, breath noise, optional subharmonic."""
    v = osc("saw", f0, n)
    if sub:
        s = osc("saw", [f * 0.5 for f in f0], n)
        v = [a + sub * b for a, b in zip(v, s)]
    nz = noise(rng, n)
    return [a + breath * b for a, b in zip(v, nz)]


def sfx_diesound(rng):
    """Zombie death: a wet splat, then a groan that sinks and gurgles out."""
    n = nsamp(1.05)
    out = [0.0] * n
    sp_n = nsamp(0.2)
    splat = mul(biquad(noise(rng, sp_n), "lp", 700.0), exp_env(sp_n, 0.035))
    thud = mul(sine_sweep(glide(sp_n, 160.0, 55.0, 0.03)), exp_env(sp_n, 0.05))
    add_into(out, splat, 0, 0.9)
    add_into(out, thud, 0, 0.8)
    g_n = nsamp(1.0)
    jit = smooth_random(rng, g_n, 0.03, -0.05, 0.05)
    f0 = []
    for i in range(g_n):
        t = i / SR
        base = 150.0 * (65.0 / 150.0) ** min(1.0, t / 0.9)
        f0.append(base * (1.0 + jit[i] + 0.02 * math.sin(TWO_PI * 5.0 * t)))
    src = _voice_source(rng, f0, g_n, 0.3)
    mv = [min(1.0, i / (0.8 * SR)) for i in range(g_n)]
    groan = formants(src, [([600 - 220 * m for m in mv], 110.0, 1.0),
                           ([1000 - 250 * m for m in mv], 130.0, 0.6),
                           (2400.0, 200.0, 0.3)])
    for i in range(g_n):
        t = i / SR
        gurgle = 1.0 - 0.45 * max(0.0, math.sin(TWO_PI * 21.0 * t)) * min(1.0, t / 0.5)
        groan[i] *= gurgle
    groan = mul(groan, line_env(g_n, [(0, 0), (0.02, 0.7), (0.12, 1.0), (0.5, 0.75), (0.97, 0)]))
    add_into(out, drive(norm_peak(groan), 2.0), nsamp(0.03), 1.3)
    return out


def sfx_zombieattack(rng):
    """Zombie attack: a rough snarl with a claw swipe through it."""
    n = nsamp(0.62)
    jit = smooth_random(rng, n, 0.015, -0.06, 0.06)
    f0 = []
    for i in range(n):
        t = i / SR
        base = 118.0 + 35.0 * math.sin(math.pi * min(1.0, t / 0.3)) - 25.0 * max(0.0, t - 0.3) / 0.3
        f0.append(base * (1.0 + jit[i]))
    src = _voice_source(rng, f0, n, 0.45, sub=0.5)
    for i in range(n):
        src[i] *= 1.0 + 0.6 * math.sin(TWO_PI * 38.0 * i / SR)
    snarl = formants(src, [(760.0, 140.0, 1.0), (1180.0, 160.0, 0.7), (2600.0, 260.0, 0.35)])
    snarl = drive(norm_peak(snarl), 3.0)
    snarl = mul(snarl, line_env(n, [(0, 0), (0.012, 1.0), (0.34, 0.9), (0.6, 0)]))
    sw_n = nsamp(0.16)
    fc = [1000.0 * 3.2 ** math.sin(math.pi * i / sw_n) for i in range(sw_n)]
    swipe = biquad(noise(rng, sw_n), "bp", fc, q=1.3)
    swipe = mul(swipe, [math.sin(math.pi * i / sw_n) ** 2 for i in range(sw_n)])
    add_into(snarl, norm_peak(swipe), nsamp(0.17), 0.3)
    return drive(norm_peak(snarl), 2.0)


def sfx_za(rng):
    """Heavy smash: a club or a stone landing: low thump, dull impact, crunch."""
    n = nsamp(0.55)
    thump = mul(sine_sweep(glide(n, 120.0, 40.0, 0.04)), exp_env(n, 0.12, attack=0.0008))
    impact = mul(biquad(noise(rng, n), "lp", 2500.0), exp_env(n, 0.04, attack=0.0005))
    click = mul(noise(rng, n), exp_env(n, 0.002, attack=0.0002))
    events = [(rng.uniform(0.0, 0.07), rng.uniform(0.004, 0.008), rng.uniform(0.5, 1.0) * (1 - k / 7))
              for k in range(7)]
    crunch = biquad(grains(rng, n, events), "bp", 2600.0, q=0.9)
    out = [1.0 * a + 0.9 * b + 0.8 * d for a, b, d in zip(thump, impact, crunch)]
    return [v + 1.3 * c for v, c in zip(drive(out, 2.2), click)]


def sfx_bigboss(rng):
    """The giant's arrival: a ground-shaking stomp and a long, low, rough roar."""
    n = nsamp(2.1)
    out = [0.0] * n
    st_n = nsamp(0.5)
    stomp = mul(sine_sweep(glide(st_n, 70.0, 28.0, 0.06)), exp_env(st_n, 0.16, attack=0.001))
    dust = mul(biquad(noise(rng, st_n), "lp", 600.0), exp_env(st_n, 0.06, attack=0.001))
    add_into(out, stomp, 0, 0.45)
    add_into(out, dust, 0, 0.3)
    r_n = nsamp(2.0)
    jit = smooth_random(rng, r_n, 0.03, -0.04, 0.04)
    f0 = []
    for i in range(r_n):
        t = i / SR
        if t < 0.45:
            base = 55.0 + 27.0 * t / 0.45
        elif t < 1.2:
            base = 82.0 - 12.0 * (t - 0.45) / 0.75
        else:
            base = 70.0 - 22.0 * min(1.0, (t - 1.2) / 0.8)
        f0.append(base * (1.0 + jit[i]))
    src = _voice_source(rng, f0, r_n, 0.8, sub=0.7)
    for i in range(r_n):
        src[i] *= 1.0 + 0.5 * math.sin(TWO_PI * 27.0 * i / SR)
    mv = [max(0.0, min(1.0, (i / SR - 1.1) / 0.8)) for i in range(r_n)]
    roar = formants(src, [([520 - 140 * m for m in mv], 120.0, 1.0),
                          ([880 - 180 * m for m in mv], 150.0, 0.7),
                          (2000.0, 220.0, 0.35), (3000.0, 300.0, 0.15)])
    roar = drive(norm_peak(roar), 3.0)
    roar = [a + 0.25 * b for a, b in zip(roar, norm_peak(biquad(noise(rng, r_n), "lp", 150.0)))]
    roar = mul(roar, line_env(r_n, [(0, 0), (0.04, 0.75), (0.4, 1.0), (1.3, 0.9), (1.98, 0)]))
    add_into(out, roar, nsamp(0.08), 3.0)
    return out


def _brass(rng, freq, dur, sr=SR):
    """Brass-like note: two detuned saws through a low-pass that opens with the attack."""
    rel = 0.09
    n = nsamp(dur + rel, sr)
    vib = [1.0 + 0.005 * math.sin(TWO_PI * 5.5 * i / sr) * min(1.0, max(0.0, (i / sr - 0.15) / 0.2))
           for i in range(n)]
    a = osc("saw", [freq * v for v in vib], n, sr, rng.random())
    b = osc("saw", [freq * 1.004 * v for v in vib], n, sr, rng.random())
    bright = [0.0] * n
    for i in range(n):
        t = i / sr
        bright[i] = (t / 0.03 if t < 0.03 else 0.55 + 0.45 * math.exp(-(t - 0.03) / 0.12))
    fc = [freq * (1.2 + 5.5 * v) for v in bright]
    y = biquad([p + q for p, q in zip(a, b)], "lp", fc, q=1.1, sr=sr)
    env = line_env(n, [(0, 0), (0.012, 1.0), (0.06, 0.85), (dur, 0.8), (dur + rel, 0)], sr)
    return mul(y, env)


def _snare_hit(rng, n, sr=SR, tone=190.0, tau=0.12):
    body = mul(sine_sweep(glide(n, tone * 1.4, tone, 0.01), sr), exp_env(n, 0.05, sr, 0.0005))
    rattle = mul(biquad(noise(rng, n), "hp", 1800.0, sr=sr), exp_env(n, tau, sr, 0.0005))
    return [0.6 * a + 0.8 * b for a, b in zip(body, rattle)]


def sfx_bigmancome(rng):
    """The saw hero's arrival: a short brass fanfare (G-G-G, C, E, then a held C major)."""
    n = nsamp(1.75)
    out = [0.0] * n
    notes = [(0.00, 392.00, 0.075), (0.09, 392.00, 0.075), (0.18, 392.00, 0.075),
             (0.27, 523.25, 0.2), (0.50, 659.26, 0.13)]
    for t, f, d in notes:
        add_into(out, _brass(rng, f, d), nsamp(t), 0.5)
        add_into(out, _brass(rng, f / 2, d), nsamp(t), 0.25)
    for f, g in ((783.99, 0.45), (659.26, 0.3), (523.25, 0.3), (261.63, 0.3), (130.81, 0.2)):
        add_into(out, _brass(rng, f, 0.8), nsamp(0.66), g)
    sn = nsamp(0.25)
    for t in (0.0, 0.09, 0.18, 0.27):
        add_into(out, _snare_hit(rng, sn), nsamp(t), 0.35)
    kn = nsamp(0.4)
    kick = mul(sine_sweep(glide(kn, 140.0, 45.0, 0.03)), exp_env(kn, 0.13, attack=0.0008))
    add_into(out, kick, nsamp(0.66), 0.8)
    cn = nsamp(1.05)
    cym = mul(biquad(noise(rng, cn), "hp", 5000.0), exp_env(cn, 0.35, attack=0.0008))
    add_into(out, cym, nsamp(0.66), 0.3)
    return mul(out, line_env(n, [(0, 1), (1.55, 1), (1.75, 0)]))


def sfx_victory(rng):
    """A won night: a bright brass fanfare in D major (A-D-F#, A held over a full D chord) with a snare
    pickup, a kick and a crash on the chord, and a glint of high bells."""
    n = nsamp(2.2)
    out = [0.0] * n
    lead = [(0.00, 440.00, 0.09), (0.12, 587.33, 0.09), (0.24, 739.99, 0.12)]
    for t, f, d in lead:
        add_into(out, _brass(rng, f, d), nsamp(t), 0.5)
        add_into(out, _brass(rng, f / 2, d), nsamp(t), 0.22)
    hold = 1.25
    for f, g in ((880.00, 0.42), (739.99, 0.3), (587.33, 0.3), (440.00, 0.22), (293.66, 0.3), (146.83, 0.22)):
        add_into(out, _brass(rng, f, hold), nsamp(0.42), g)
    sn = nsamp(0.25)
    for t, g in ((0.0, 0.25), (0.12, 0.28), (0.24, 0.3), (0.36, 0.22), (0.39, 0.3)):
        add_into(out, _snare_hit(rng, sn), nsamp(t), g)
    kn = nsamp(0.45)
    kick = mul(sine_sweep(glide(kn, 150.0, 45.0, 0.03)), exp_env(kn, 0.15, attack=0.0008))
    add_into(out, kick, nsamp(0.42), 0.85)
    cn = nsamp(1.6)
    cym = mul(biquad(noise(rng, cn), "hp", 5200.0), exp_env(cn, 0.45, attack=0.0008))
    add_into(out, cym, nsamp(0.42), 0.28)
    for i, f in enumerate((1174.66, 1479.98, 1760.00, 2349.32)):
        bn = nsamp(0.6)
        bell = mul(osc("sine", f, bn), exp_env(bn, 0.18, attack=0.002))
        add_into(out, bell, nsamp(0.5 + 0.09 * i), 0.12)
    return mul(out, line_env(n, [(0, 1), (1.7, 1), (2.2, 0)]))


def sfx_defeat(rng):
    """A lost night: three low muted brass notes falling by semitones, then a dark chord with a tritone
    in it that sags in pitch over a timpani boom and a low rumble."""
    n = nsamp(1.9)
    out = [0.0] * n
    for k, (t, f) in enumerate(((0.0, 233.08), (0.24, 220.00), (0.48, 207.65))):
        note = biquad(_brass(rng, f, 0.18), "lp", 900.0)
        add_into(out, note, nsamp(t), 0.55)
        add_into(out, biquad(_brass(rng, f / 2, 0.18), "lp", 600.0), nsamp(t), 0.3)
    cn = nsamp(1.2)
    sag = glide(cn, 1.0, 0.9, 0.5)
    for f, g in ((103.83, 0.45), (146.83, 0.35), (155.56, 0.25), (51.91, 0.35)):
        a = osc("saw", [f * v for v in sag], cn, SR, rng.random())
        b = osc("saw", [f * 1.006 * v for v in sag], cn, SR, rng.random())
        y = biquad([p + q for p, q in zip(a, b)], "lp", [500.0 - 300.0 * min(1.0, i / cn) for i in range(cn)], q=1.2)
        y = mul(y, line_env(cn, [(0, 0), (0.02, 1.0), (0.4, 0.8), (1.2, 0)]))
        add_into(out, y, nsamp(0.72), g)
    tn = nsamp(1.1)
    boom = mul(sine_sweep(glide(tn, 90.0, 38.0, 0.2)), exp_env(tn, 0.35, attack=0.001))
    add_into(out, boom, nsamp(0.72), 0.8)
    rn = nsamp(1.15)
    rumble = mul(biquad(noise(rng, rn), "lp", 180.0), line_env(rn, [(0, 0), (0.05, 1.0), (0.6, 0.6), (1.15, 0)]))
    add_into(out, rumble, nsamp(0.72), 0.5)
    return mul(drive(out, 1.4), line_env(n, [(0, 1), (1.6, 1), (1.9, 0)]))


def sfx_plane(rng):
    """Propeller plane passing overhead: the buzz swells, the pitch drops as it flies by."""
    n = nsamp(2.6)
    pitch = [1.08 - 0.16 / (1.0 + math.exp(-(i / SR - 1.1) / 0.22)) for i in range(n)]
    prop = [95.0 * p for p in pitch]
    a = osc("square", prop, n)
    b = osc("saw", [2.0 * f for f in prop], n)
    buzz = drive([0.7 * x + 0.4 * y for x, y in zip(a, b)], 1.5)
    near = [math.exp(-((i / SR - 1.05) / 0.6) ** 2) for i in range(n)]
    buzz = biquad(buzz, "lp", [1200.0 + 4000.0 * m for m in near], q=0.8)
    air = biquad(noise(rng, n), "bp", 1100.0, q=0.7)
    ph = 0.0
    for i in range(n):
        ph += prop[i] / SR
        air[i] *= 0.6 + 0.4 * math.sin(TWO_PI * ph)
    out = [x + 0.5 * y for x, y in zip(buzz, air)]
    env = [0.0] * n
    for i in range(n):
        env[i] = 0.35 + 0.65 * near[i]
    env = mul(env, line_env(n, [(0, 0), (0.03, 1.0), (2.2, 1.0), (2.6, 0)]))
    return mul(out, env)


def sfx_tank(rng):
    """Tank: starter whine, the engine catches, revs and drives on with clanking tracks.

    It runs as long as a drive across the field takes at the normal battle speed
    (about 25 s); the game cuts it when the tank arrives.
    """
    dur = 25.0
    n = nsamp(dur)
    out = [0.0] * n
    # starter motor, 0 .. 0.55 s
    s_n = nsamp(0.6)
    st = osc("saw", glide(s_n, 170.0, 270.0, 0.2), s_n)
    for i in range(s_n):
        st[i] *= 0.65 + 0.35 * math.sin(TWO_PI * 14.0 * i / SR)
    st = biquad(st, "lp", 2200.0)
    add_into(out, mul(norm_peak(st), line_env(s_n, [(0, 0), (0.01, 1), (0.5, 1), (0.6, 0)])), 0, 0.7)
    # ignition cough
    c_n = nsamp(0.3)
    cough = [a + b for a, b in zip(mul(biquad(noise(rng, c_n), "lp", 900.0), exp_env(c_n, 0.05)),
                                   mul(sine_sweep(glide(c_n, 90.0, 40.0, 0.04)), exp_env(c_n, 0.09)))]
    add_into(out, norm_peak(cough), nsamp(0.55), 0.5)
    # engine firing rate
    e0 = nsamp(0.55)
    e_n = n - e0
    wander = smooth_random(rng, e_n, 0.6, -0.03, 0.03)
    fe = [0.0] * e_n
    for i in range(e_n):
        t = i / SR
        if t < 0.6:
            f = 19.0
        elif t < 1.0:
            f = 19.0 + 24.0 * (t - 0.6) / 0.4
        else:
            f = 33.0 + 10.0 * math.exp(-(t - 1.0) / 0.5)
        fe[i] = f * (1.0 + wander[i])
    a = osc("saw", fe, e_n)
    b = osc("saw", [2.0 * f for f in fe], e_n)
    eng = drive(biquad([x + 0.5 * y for x, y in zip(a, b)], "lp", 380.0, q=0.9), 3.0)
    puff = biquad(noise(rng, e_n), "lp", 900.0)
    ph = 0.0
    for i in range(e_n):
        ph += fe[i] / SR
        p = 0.5 + 0.5 * math.cos(TWO_PI * ph)
        puff[i] *= p ** 6
    engine = norm_peak([x + 0.9 * y for x, y in zip(norm_peak(eng), norm_peak(puff))])
    level = line_env(e_n, [(0, 0), (0.01, 0.8), (0.6, 0.75), (1.0, 1.0), (1.5, 0.8), (2.5, 0.7)])
    add_into(out, mul(engine, level), e0, 1.0)
    # gear clunk as it moves off
    g_n = nsamp(0.25)
    clunk = [a + b for a, b in zip(mul(sine_sweep(glide(g_n, 150.0, 60.0, 0.02)), exp_env(g_n, 0.05)),
                                   mul(biquad(noise(rng, g_n), "bp", 1600.0, q=3.0), exp_env(g_n, 0.02)))]
    add_into(out, clunk, nsamp(1.55), 0.7)
    # track links clanking, about seven a second
    t = 1.7
    link_n = nsamp(0.06)
    while t < dur:
        g = rng.uniform(0.5, 1.0)
        link = mul(biquad(noise(rng, link_n), "bp", rng.uniform(2200.0, 2900.0), q=6.0), exp_env(link_n, 0.008))
        ring = mul(sine_sweep([rng.uniform(1600.0, 1800.0)] * link_n), exp_env(link_n, 0.02))
        add_into(out, [x + 0.3 * y for x, y in zip(link, ring)], nsamp(t), 0.35 * g)
        t += 1.0 / 7.0 + rng.uniform(-0.012, 0.012)
    return mul(out, line_env(n, [(0, 1), (dur - 1.5, 1), (dur, 0)]))


def sfx_wind(rng):
    """A gust sweeping across the field: wandering band of air with a thin howl over it."""
    dur = 6.5
    n = nsamp(dur)
    l1 = smooth_random(rng, n, 0.35, -1.0, 1.0)
    l2 = smooth_random(rng, n, 0.5, -1.0, 1.0)
    l3 = smooth_random(rng, n, 0.3, 0.7, 1.0)
    air = biquad(noise(rng, n), "bp", [550.0 * 2.0 ** (1.1 * v) for v in l1], q=1.4)
    howl = biquad(noise(rng, n), "bp", [720.0 * 2.0 ** (0.45 * v) for v in l2], q=16.0)
    low = biquad(noise(rng, n), "lp", 160.0)
    out = [a + 1.8 * b + 0.6 * c for a, b, c in zip(air, howl, low)]
    env = line_env(n, [(0, 0), (0.25, 0.75), (1.2, 1.0), (5.3, 0.9), (dur, 0)])
    return mul(out, mul(env, l3))


def _footstep(rng, heavy):
    n = nsamp(0.18)
    thud = mul(sine_sweep(glide(n, 110.0 * heavy, 55.0, 0.02)), exp_env(n, 0.04, attack=0.002))
    events = [(rng.uniform(0.0, 0.07), rng.uniform(0.002, 0.006), rng.uniform(0.3, 1.0)) for _ in range(12)]
    scuff = biquad(grains(rng, n, events), "bp", 1900.0, q=0.9)
    dirt = mul(biquad(noise(rng, n), "bp", 900.0, q=0.8), exp_env(n, 0.03, attack=0.003))
    return [a + 0.6 * b + 0.5 * c for a, b, c in zip(thud, scuff, dirt)]


def sfx_walk(rng):
    """Two footsteps on packed earth, left and right, one walk cycle long."""
    n = nsamp(0.9)
    out = [0.0] * n
    add_into(out, _footstep(rng, 1.0), nsamp(0.01))
    add_into(out, _footstep(rng, 0.9), nsamp(0.46), 0.85)
    return out


# name -> (generator, loudest-100-ms target in dBFS). Sounds that run on as a
# bed under the battle (engine, gust, footsteps) sit a little lower.
EFFECTS = {
    "blade": (sfx_blade, EFFECT_TARGET_DB),
    "pistol": (sfx_pistol, EFFECT_TARGET_DB),
    "gun": (sfx_gun, EFFECT_TARGET_DB),
    "saw": (sfx_saw, EFFECT_TARGET_DB),
    "explosion": (sfx_explosion, EFFECT_TARGET_DB),
    "diesound": (sfx_diesound, EFFECT_TARGET_DB),
    "zombieattack": (sfx_zombieattack, EFFECT_TARGET_DB),
    "za": (sfx_za, EFFECT_TARGET_DB),
    "bigboss": (sfx_bigboss, EFFECT_TARGET_DB),
    "bigmancome": (sfx_bigmancome, EFFECT_TARGET_DB),
    "victory": (sfx_victory, EFFECT_TARGET_DB),
    "defeat": (sfx_defeat, EFFECT_TARGET_DB),
    "plane": (sfx_plane, EFFECT_TARGET_DB - 1.0),
    "tank": (sfx_tank, EFFECT_TARGET_DB - 2.0),
    "wind": (sfx_wind, EFFECT_TARGET_DB - 2.0),
    "walk": (sfx_walk, EFFECT_TARGET_DB - 3.0),
}


# ---------------------------------------------------------------------------
# Music: a looping stereo bus, instruments, drums, reverb
# ---------------------------------------------------------------------------

def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


class LoopBus:
    """Stereo buffer of a fixed length in which every write wraps round to the start."""

    def __init__(self, n):
        self.n = n
        self.left = [0.0] * n
        self.right = [0.0] * n
        self.send = [0.0] * n   # mono reverb send

    def add(self, start, samples, gain=1.0, pan=0.0, reverb=0.0):
        ang = (pan + 1.0) * math.pi / 4.0
        gl = gain * math.cos(ang) * math.sqrt(2.0)
        gr = gain * math.sin(ang) * math.sqrt(2.0)
        gs = gain * reverb
        n = self.n
        left, right, send = self.left, self.right, self.send
        j = start % n
        for v in samples:
            left[j] += v * gl
            right[j] += v * gr
            if gs:
                send[j] += v * gs
            j += 1
            if j == n:
                j = 0


class Song:
    def __init__(self, bpm, bars, sr=MSR):
        self.sr = sr
        self.beat = 60.0 / bpm
        self.bars = bars
        self.n = int(round(bars * 4 * self.beat * sr))
        self.bus = LoopBus(self.n)

    def at(self, bar, beat=0.0):
        """Sample index of a beat (bars and beats counted from 0)."""
        return int(round((bar * 4 + beat) * self.beat * self.sr))

    def secs(self, beats):
        return beats * self.beat


def reverb_periodic(send, sr, room=0.82, damp=0.3):
    """A small comb/all-pass reverb run over the loop twice, so its tail wraps round.

    Returns (left, right) wet signals of the loop's length.
    """
    n = len(send)
    scale_ = sr / 44100.0
    combs = [int(v * scale_) for v in (1557, 1617, 1491, 1422, 1277, 1356)]
    wet = [0.0] * n
    for length in combs:
        buf = [0.0] * length
        idx = 0
        store = 0.0
        for rep in range(2):
            for i in range(n):
                y = buf[idx]
                store = y * (1.0 - damp) + store * damp
                buf[idx] = send[i] + store * room
                idx += 1
                if idx == length:
                    idx = 0
                if rep:
                    wet[i] += y
    outs = []
    for taps in ((556, 441, 341), (579, 464, 367)):
        sig = wet
        for length in (int(v * scale_) for v in taps):
            buf = [0.0] * length
            idx = 0
            res = [0.0] * n
            for rep in range(2):
                for i in range(n):
                    b = buf[idx]
                    x = sig[i]
                    y = b - 0.5 * x
                    buf[idx] = x + 0.5 * b
                    idx += 1
                    if idx == length:
                        idx = 0
                    if rep:
                        res[i] = y
            sig = res
        outs.append([v / len(combs) for v in sig])
    return outs[0], outs[1]


def master_loop(song, reverb_gain):
    """Mixes dry and wet, sets the loop to the music loudness and limits it periodically."""
    bus = song.bus
    wl, wr = reverb_periodic(bus.send, song.sr)
    left = [a + reverb_gain * b for a, b in zip(bus.left, wl)]
    right = [a + reverb_gain * b for a, b in zip(bus.right, wr)]
    n = len(left)
    ceiling = db_to_gain(CEILING_DB) * 0.999
    for _ in range(5):
        level = math.sqrt((sum(v * v for v in left) + sum(v * v for v in right)) / (2 * n))
        g = db_to_gain(MUSIC_TARGET_DB) / level
        left = [v * g for v in left]
        right = [v * g for v in right]
        # limit three copies end to end and keep the middle one: the gain curve is then periodic
        gcurve = limiter_gain([left * 3, right * 3], ceiling, song.sr)[n:2 * n]
        left = [v * k for v, k in zip(left, gcurve)]
        right = [v * k for v, k in zip(right, gcurve)]
        level = math.sqrt((sum(v * v for v in left) + sum(v * v for v in right)) / (2 * n))
        if abs(gain_to_db(level) - MUSIC_TARGET_DB) < 0.2:
            break
    return left, right


# --- instruments (all at the music rate) -----------------------------------

def inst_pad(rng, freq, dur, sr=MSR, attack=0.6, release=1.4, cutoff=1100.0):
    n = nsamp(dur + release, sr)
    v = [0.0] * n
    for det in (-0.004, 0.004):
        o = osc("saw", freq * (1.0 + det), n, sr, rng.random())
        for i in range(n):
            v[i] += o[i]
    v = onepole_lp(onepole_lp(v, cutoff, sr), cutoff, sr)
    env = line_env(n, [(0, 0), (attack, 1.0), (dur, 0.9), (dur + release, 0)], sr)
    return mul(v, env)


def inst_pluck(rng, freq, dur, sr=MSR, decay=0.996):
    """Plucked string (Karplus-Strong)."""
    length = max(2, int(round(sr / freq - 0.5)))
    n = nsamp(dur + 0.9, sr)
    buf = [rng.uniform(-1.0, 1.0) for _ in range(length)]
    buf = onepole_lp(buf, 3500.0, sr)
    out = [0.0] * n
    idx = 0
    prev = 0.0
    for i in range(n):
        cur = buf[idx]
        out[i] = cur
        buf[idx] = decay * 0.5 * (cur + prev)
        prev = cur
        idx += 1
        if idx == length:
            idx = 0
    env = line_env(n, [(0, 0), (0.003, 1.0), (dur + 0.5, 0.8), (dur + 0.9, 0)], sr)
    return mul(out, env)


def inst_bell(rng, freq, dur, sr=MSR):
    """Soft electric-piano bell: two-operator FM with a decaying index."""
    rel = 0.5
    n = nsamp(dur + rel, sr)
    out = [0.0] * n
    w = TWO_PI * freq / sr
    s = math.sin
    for i in range(n):
        t = i / sr
        idx = 1.4 * math.exp(-t / 0.35) + 0.2
        out[i] = s(w * i + idx * s(w * i)) + 0.15 * s(3.5 * w * i) * math.exp(-t / 0.2)
    amp = [math.exp(-(i / sr) / 1.1) for i in range(n)]
    env = line_env(n, [(0, 0), (0.004, 1.0), (dur, 1.0), (dur + rel, 0)], sr)
    return mul(mul(out, amp), env)


def inst_soft_bass(rng, freq, dur, sr=MSR):
    rel = 0.18
    n = nsamp(dur + rel, sr)
    w = TWO_PI * freq / sr
    out = [math.sin(w * i) + 0.25 * math.sin(2 * w * i) + 0.08 * math.sin(3 * w * i) for i in range(n)]
    env = line_env(n, [(0, 0), (0.012, 1.0), (0.3, 0.75), (dur, 0.65), (dur + rel, 0)], sr)
    return mul(out, env)


def inst_drive_bass(rng, freq, dur, sr=MSR):
    rel = 0.04
    n = nsamp(dur + rel, sr)
    a = osc("saw", freq, n, sr, rng.random())
    b = osc("square", freq * 0.5, n, sr)
    fc = [500.0 + 1900.0 * math.exp(-(i / sr) / 0.07) for i in range(n)]
    y = biquad([x + 0.4 * z for x, z in zip(a, b)], "lp", fc, q=1.3, sr=sr)
    y = drive(y, 2.5)
    env = line_env(n, [(0, 0), (0.003, 1.0), (dur, 0.8), (dur + rel, 0)], sr)
    return mul(y, env)


def inst_chug(rng, root, dur, sr=MSR):
    """Palm-muted distorted power chord (root, fifth, octave)."""
    rel = 0.03
    n = nsamp(dur + rel, sr)
    v = [0.0] * n
    for m, g in ((0, 1.0), (7, 0.8), (12, 0.6)):
        o = osc("saw", midi_hz(root + m) * (1.0 + rng.uniform(-0.002, 0.002)), n, sr, rng.random())
        for i in range(n):
            v[i] += o[i] * g
    v = drive(v, 7.0)
    v = biquad(biquad(v, "lp", 2600.0, q=0.9, sr=sr), "hp", 100.0, sr=sr)
    env = [math.exp(-(i / sr) / 0.09) for i in range(n)]
    env = mul(env, line_env(n, [(0, 0), (0.002, 1.0), (dur, 1.0), (dur + rel, 0)], sr))
    return mul(v, env)


def inst_arp(rng, freq, dur, sr=MSR):
    rel = 0.05
    n = nsamp(dur + rel, sr)
    y = biquad(osc("square", freq, n, sr), "lp", 3000.0, q=0.8, sr=sr)
    env = [math.exp(-(i / sr) / 0.12) for i in range(n)]
    env = mul(env, line_env(n, [(0, 0), (0.003, 1.0), (dur, 1.0), (dur + rel, 0)], sr))
    return mul(y, env)


def inst_lead(rng, freq, dur, sr=MSR):
    rel = 0.14
    n = nsamp(dur + rel, sr)
    vib = [1.0 + 0.006 * math.sin(TWO_PI * 5.5 * i / sr) * min(1.0, max(0.0, (i / sr - 0.15) / 0.15))
           for i in range(n)]
    f = [freq * v for v in vib]
    a = osc("square", f, n, sr)
    b = osc("saw", [x * 1.003 for x in f], n, sr, 0.3)
    y = biquad([0.6 * x + 0.5 * z for x, z in zip(a, b)], "lp", 3600.0, q=0.9, sr=sr)
    env = line_env(n, [(0, 0), (0.008, 1.0), (0.1, 0.85), (dur, 0.8), (dur + rel, 0)], sr)
    return mul(y, env)


# --- drums -----------------------------------------------------------------

def drum_kick(rng, sr=MSR, punch=1.0):
    n = nsamp(0.45, sr)
    body = mul(sine_sweep(glide(n, 150.0, 48.0, 0.035), sr), exp_env(n, 0.12, sr, 0.001))
    click = mul(biquad(noise(rng, n), "bp", 3000.0, q=0.8, sr=sr), exp_env(n, 0.004, sr, 0.0003))
    return drive([a + 0.4 * punch * b for a, b in zip(body, click)], 1.5)


def drum_snare(rng, sr=MSR):
    n = nsamp(0.3, sr)
    return _snare_hit(rng, n, sr, 185.0, 0.1)


def drum_hat(rng, sr=MSR, tau=0.035):
    n = nsamp(min(0.6, tau * 6 + 0.02), sr)
    y = biquad(noise(rng, n), "hp", 6500.0, sr=sr)
    return mul(y, exp_env(n, tau, sr, 0.0005))


def drum_crash(rng, sr=MSR):
    n = nsamp(2.2, sr)
    y = biquad(noise(rng, n), "hp", 3500.0, q=0.6, sr=sr)
    metal = [0.0] * n
    for f in (3130.0, 4270.0, 5510.0, 7160.0):
        o = osc("square", f, n, sr)
        for i in range(n):
            metal[i] += o[i] * 0.15
    y = [a + b for a, b in zip(y, biquad(metal, "hp", 3000.0, sr=sr))]
    return mul(y, exp_env(n, 0.55, sr, 0.001))


def drum_tom(rng, freq, sr=MSR):
    n = nsamp(0.4, sr)
    body = mul(sine_sweep(glide(n, freq * 1.6, freq, 0.03), sr), exp_env(n, 0.14, sr, 0.001))
    skin = mul(biquad(noise(rng, n), "lp", 2500.0, sr=sr), exp_env(n, 0.02, sr, 0.0005))
    return [a + 0.3 * b for a, b in zip(body, skin)]


def drum_shaker(rng, sr=MSR):
    n = nsamp(0.09, sr)
    y = biquad(noise(rng, n), "bp", 6000.0, q=1.2, sr=sr)
    return mul(y, line_env(n, [(0, 0), (0.015, 1.0), (0.09, 0)], sr))


def drum_rim(rng, sr=MSR):
    n = nsamp(0.12, sr)
    tone = mul(sine_sweep([1700.0] * n, sr), exp_env(n, 0.012, sr, 0.0003))
    tick = mul(biquad(noise(rng, n), "bp", 2500.0, q=2.0, sr=sr), exp_env(n, 0.006, sr, 0.0003))
    return [a + 0.6 * b for a, b in zip(tone, tick)]


# --- the two pieces --------------------------------------------------------

def music_bgsound(rng):
    """Menu loop: calm A minor at 72 BPM, 8 bars (26.7 s).

    Am | Fmaj7 | C | G | Am | F | Dm | E, a soft pad, a plucked arpeggio with an
    echo, a bell melody that falls back to the tonic through the E chord, a sine
    bass in half notes and brushed percussion (soft kick, rim, shaker).
    """
    song = Song(72, 8)
    bus = song.bus
    chords = [  # bass, pad voicing, arpeggio tones
        (45, (57, 60, 64), (57, 64, 69, 72)),
        (41, (53, 57, 60, 64), (53, 60, 64, 69)),
        (48, (55, 60, 64), (55, 60, 64, 67)),
        (43, (55, 59, 62), (55, 59, 62, 67)),
        (45, (57, 60, 64), (57, 64, 69, 72)),
        (41, (57, 60, 65), (53, 60, 65, 69)),
        (50, (57, 62, 65), (50, 57, 62, 65)),
        (40, (56, 59, 64), (52, 56, 59, 64)),
    ]
    bar_s = song.secs(4)
    for bar, (bass, pad, arp) in enumerate(chords):
        for k, m in enumerate(pad):
            bus.add(song.at(bar), inst_pad(rng, midi_hz(m), bar_s * 0.98), 0.07,
                    pan=-0.5 + k * (1.0 / max(1, len(pad) - 1)), reverb=0.5)
        for beat, m in ((0, bass), (2, bass + 7)):
            bus.add(song.at(bar, beat), inst_soft_bass(rng, midi_hz(m), song.secs(1.9)), 0.20)
        pattern = (0, 1, 2, 3, 2, 1, 2, 3) if bar % 2 == 0 else (0, 2, 1, 3, 2, 3, 1, 2)
        for step, idx in enumerate(pattern):
            note = inst_pluck(rng, midi_hz(arp[idx]), song.secs(0.5))
            start = song.at(bar, step * 0.5)
            gain = 0.28 if step % 2 == 0 else 0.21
            bus.add(start, note, gain, pan=-0.35, reverb=0.35)
            bus.add(start + song.at(0, 0.75), note, gain * 0.35, pan=0.45, reverb=0.3)   # echo
    melody = [
        (0, 0, 76, 1.5), (0, 1.5, 74, 0.5), (0, 2, 72, 1), (0, 3, 71, 1),
        (1, 0, 72, 1.5), (1, 1.5, 69, 0.5), (1, 2, 69, 2),
        (2, 0, 67, 1), (2, 1, 72, 1), (2, 2, 76, 1.5), (2, 3.5, 74, 0.5),
        (3, 0, 74, 3), (3, 3, 71, 1),
        (4, 0, 76, 1.5), (4, 1.5, 77, 0.5), (4, 2, 76, 1), (4, 3, 74, 1),
        (5, 0, 72, 1), (5, 1, 74, 0.5), (5, 1.5, 72, 0.5), (5, 2, 69, 2),
        (6, 0, 77, 1.5), (6, 1.5, 76, 0.5), (6, 2, 74, 1), (6, 3, 72, 1),
        (7, 0, 71, 2), (7, 2, 68, 1), (7, 3, 71, 1),
    ]
    for bar, beat, m, d in melody:
        bus.add(song.at(bar, beat), inst_bell(rng, midi_hz(m), song.secs(d) * 0.95), 0.20,
                pan=0.25, reverb=0.45)
    kick = [drum_kick(rng, punch=0.3) for _ in range(2)]
    rims = [drum_rim(rng) for _ in range(2)]
    shakers = [drum_shaker(rng) for _ in range(4)]
    for bar in range(song.bars):
        bus.add(song.at(bar, 0), kick[0], 0.45)
        bus.add(song.at(bar, 2.5 if bar % 2 else 2), kick[1], 0.35)
        bus.add(song.at(bar, 1), rims[0], 0.22, pan=0.2, reverb=0.4)
        bus.add(song.at(bar, 3), rims[1], 0.26, pan=0.2, reverb=0.4)
        for step in range(8):
            g = 0.14 if step % 2 else 0.085
            bus.add(song.at(bar, step * 0.5), shakers[step % 4], g, pan=0.5)
    bus.add(song.at(7, 3.75), shakers[1], 0.08, pan=0.5)
    return master_loop(song, reverb_gain=0.9)


BGMUSIC_ROOTS = [38, 38, 34, 36, 38, 38, 31, 33, 38, 38, 34, 36, 31, 33, 38, 33]   # one MIDI root a bar
BGMUSIC_MINOR = {38: True, 34: False, 36: False, 31: True, 33: False}                # root -> minor chord
BGMUSIC_FILL_BAR = 15   # the last bar, whose second half is the drum fill into the loop's top


def music_bgmusic(rng):
    """Battle loop: driving D minor at 140 BPM, 16 bars (27.4 s).

    Dm Dm Bb C | Dm Dm Gm A | Dm Dm Bb C | Gm A Dm A. Four-on-the-floor kick with
    a backbeat snare and eighth-note hats, an eighth-note drive bass, palm-muted
    power-chord chugs, a dark pad; a sixteenth arpeggio joins at bar 5 and the
    lead melody takes bars 9-16; a tom fill at the end runs into the crash that
    opens the loop again.

    The parts draw from rng bar by bar (bass, chugs, pad, arpeggio), then the lead, then the kit.
    """
    song = Song(140, 16)
    for bar, r in enumerate(BGMUSIC_ROOTS):
        third = 3 if BGMUSIC_MINOR[r] else 4
        bgmusic_bass(song, rng, bar, r)
        bgmusic_chugs(song, rng, bar, r)
        bgmusic_pad(song, rng, bar, r, third)
        if bar >= 4:
            bgmusic_arp(song, rng, bar, r, third)
    bgmusic_lead(song, rng)
    kicks = [drum_kick(rng) for _ in range(3)]
    snares = [drum_snare(rng) for _ in range(3)]
    hats = [drum_hat(rng) for _ in range(4)]
    ohat = drum_hat(rng, tau=0.16)
    crash = drum_crash(rng)
    for bar in range(song.bars):
        bgmusic_beat(song, bar, kicks, snares, hats, ohat)
    bgmusic_fill(song, rng, snares, crash)
    return master_loop(song, reverb_gain=0.8)


def bgmusic_bass(song, rng, bar, r):
    """Eighths with octave pops; the fill bar stops at its last quarter."""
    for step in range(8):
        if bar == BGMUSIC_FILL_BAR and step >= 6:
            continue
        m = r + (12 if step in (3, 7) else 0)
        song.bus.add(song.at(bar, step * 0.5), inst_drive_bass(rng, midi_hz(m), song.secs(0.5) * 0.85), 0.28)


def bgmusic_chugs(song, rng, bar, r):
    """Palm-muted eighths accented 3+3+2, panned left and right by turns."""
    for step in range(8):
        if bar == BGMUSIC_FILL_BAR and step >= 4:
            continue
        g = 0.5 if step in (0, 3, 6) else 0.3
        song.bus.add(song.at(bar, step * 0.5), inst_chug(rng, r + 12, song.secs(0.5) * 0.8), g,
                     pan=-0.45 if step % 2 == 0 else 0.45)


def bgmusic_pad(song, rng, bar, r, third):
    """The dark pad: the bar's triad two octaves up, spread across the stereo field."""
    for k, m in enumerate((r + 24, r + 24 + third, r + 31)):
        song.bus.add(song.at(bar), inst_pad(rng, midi_hz(m), song.secs(4) * 0.97, attack=0.15,
                                            release=0.6, cutoff=1400.0), 0.045,
                     pan=(-0.4, 0.0, 0.4)[k], reverb=0.4)


def bgmusic_arp(song, rng, bar, r, third):
    """Sixteenths up and down the chord with a dotted-eighth echo on the other side."""
    tones = (r + 24, r + 24 + third, r + 31, r + 36)
    for step in range(16):
        if bar == BGMUSIC_FILL_BAR and step >= 8:
            continue
        m = tones[(0, 1, 2, 3, 2, 1, 2, 3)[step % 8]]
        start = song.at(bar, step * 0.25)
        note = inst_arp(rng, midi_hz(m), song.secs(0.25) * 0.8)
        song.bus.add(start, note, 0.055, pan=0.35, reverb=0.2)
        song.bus.add(start + song.at(0, 0.75), note, 0.02, pan=-0.35)


# bar, beat, MIDI note, beats: the lead over bars 9-16
BGMUSIC_MELODY = [
    (8, 0, 69, 1), (8, 1, 74, 1), (8, 2, 77, 1.5), (8, 3.5, 76, 0.5),
    (9, 0, 74, 1), (9, 1, 72, 0.5), (9, 1.5, 74, 0.5), (9, 2, 69, 2),
    (10, 0, 70, 1), (10, 1, 74, 1), (10, 2, 77, 1), (10, 3, 79, 1),
    (11, 0, 76, 1.5), (11, 1.5, 74, 0.5), (11, 2, 72, 2),
    (12, 0, 70, 1), (12, 1, 74, 1), (12, 2, 79, 1.5), (12, 3.5, 77, 0.5),
    (13, 0, 76, 1), (13, 1, 73, 1), (13, 2, 69, 2),
    (14, 0, 74, 0.5), (14, 0.5, 76, 0.5), (14, 1, 77, 1), (14, 2, 81, 1), (14, 3, 79, 0.5), (14, 3.5, 77, 0.5),
    (15, 0, 76, 2), (15, 2, 73, 1), (15, 3, 69, 1),
]


def bgmusic_lead(song, rng):
    for bar, beat, m, d in BGMUSIC_MELODY:
        note = inst_lead(rng, midi_hz(m), song.secs(d) * 0.92)
        start = song.at(bar, beat)
        song.bus.add(start, note, 0.17, pan=-0.1, reverb=0.35)
        song.bus.add(start + song.at(0, 0.75), note, 0.05, pan=0.5, reverb=0.2)   # dotted-eighth echo


def bgmusic_beat(song, bar, kicks, snares, hats, ohat):
    """One bar of the kit: four-on-the-floor kick, backbeat snare, eighth hats with an open hat
    closing every second bar; the fill bar leaves its last beat to bgmusic_fill."""
    bus = song.bus
    fill_bar = bar == BGMUSIC_FILL_BAR
    for beat in range(4):
        if fill_bar and beat == 3:
            continue
        bus.add(song.at(bar, beat), kicks[beat % 3], 0.4)
    if bar in (3, 7, 11):
        bus.add(song.at(bar, 3.5), kicks[1], 0.32)
    bus.add(song.at(bar, 1), snares[0], 0.45, reverb=0.25)
    if not fill_bar:
        bus.add(song.at(bar, 3), snares[1], 0.45, reverb=0.25)
    for step in range(8):
        if fill_bar and step >= 4:
            continue
        if step == 7 and bar % 2 == 1:
            bus.add(song.at(bar, 3.5), ohat, 0.16, pan=0.3)
            continue
        bus.add(song.at(bar, step * 0.5), hats[step % 4], 0.18 if step % 2 else 0.11, pan=0.3)
    if bar == 7:
        for k, b in enumerate((3.25, 3.5, 3.75)):
            bus.add(song.at(bar, b), snares[k % 3], 0.18 + 0.05 * k, reverb=0.2)


def bgmusic_fill(song, rng, snares, crash):
    """Snare sixteenths, then toms down the kit into the crash at the top of the loop (and halfway)."""
    bus = song.bus
    for k in range(4):
        bus.add(song.at(BGMUSIC_FILL_BAR, 2 + 0.25 * k), snares[k % 3], 0.14 + 0.05 * k, reverb=0.2)
    for k, f in enumerate((220.0, 165.0, 130.0, 98.0)):
        bus.add(song.at(BGMUSIC_FILL_BAR, 3 + 0.25 * k), drum_tom(rng, f), 0.45, pan=0.4 - 0.25 * k, reverb=0.2)
    bus.add(song.at(0), crash, 0.16, pan=-0.2, reverb=0.3)
    bus.add(song.at(8), crash, 0.14, pan=0.2, reverb=0.3)


MUSIC = {
    "bgsound": music_bgsound,
    "bgmusic": music_bgmusic,
}

ALL_NAMES = list(EFFECTS) + list(MUSIC)


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------

def _to_pcm16(samples):
    a = array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples))
    if sys.byteorder == "big":
        a.byteswap()
    return a.tobytes()


def write_wav(path, channels, sr):
    """Writes one or two channels of floats in [-1, 1] as 16-bit PCM."""
    n = len(channels[0])
    if len(channels) == 1:
        data = channels[0]
    else:
        data = [0.0] * (2 * n)
        data[0::2] = channels[0]
        data[1::2] = channels[1]
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(_to_pcm16(data))


def _seed(name):
    # stable across runs and Python versions (str hash is salted, so not hash())
    return sum((i + 1) * ord(c) for i, c in enumerate(name)) * 7919 + 20240611


def generate(name, out_dir):
    rng = random.Random(_seed(name))
    path = os.path.join(out_dir, name + ".wav")
    if name in EFFECTS:
        fn, target = EFFECTS[name]
        x = fn(rng)
        x = normalise_effect(x, target)
        x = fade_edges(x)
        write_wav(path, [x], SR)
    else:
        left, right = MUSIC[name](rng)
        write_wav(path, [left, right], MSR)
    return path


def main(argv=None):
    ap = argparse.ArgumentParser(description="Synthesise the game's sound clips and music loops.")
    ap.add_argument("names", nargs="*", help="clips to make (default: all): " + ", ".join(ALL_NAMES))
    add_root_options(ap)
    args = ap.parse_args(argv)
    names = args.names or ALL_NAMES
    unknown = [n for n in names if n not in ALL_NAMES]
    if unknown:
        ap.error("unknown clip name(s): " + ", ".join(unknown))
    out_dir = os.path.join(args.out, "sound")
    os.makedirs(out_dir, exist_ok=True)
    for name in names:
        path = generate(name, out_dir)
        print("wrote", path, os.path.getsize(path), "bytes", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
