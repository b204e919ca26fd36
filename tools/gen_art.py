#!/usr/bin/env python3
"""Draws the battlefield, projectiles, effects, strikes and UI skin of the game as SVG files.

Everything is made from scratch here: flat cartoon shapes with a dark outline, one highlight and
one shadow tone per colour. The output keeps to what the game's SVG rasteriser understands: paths,
rects, circles, ellipses, groups with transforms, presentation attributes, opacity, strokes and
gradients in userSpaceOnUse coordinates. No text, <use>, CSS classes, clip paths, masks or filters.

Scale: world sprites are drawn at 360 px per world unit (twice the 180 px they show at on a 720-line
screen). UI images are drawn at twice their size in reference pixels (the 1280x720 canvas).

    python3 tools/gen_art.py              # writes every image under assets/sprites/
    python3 tools/gen_art.py --out DIR    # under DIR/sprites/ instead (DIR stands for assets/)
    python3 tools/gen_art.py --assets DIR # reads the battle units' parts from DIR/sprites/units/
    python3 tools/gen_art.py --table      # prints the size/pivot table (markdown) of every image
    python3 tools/gen_art.py --manifest F # writes the same data as JSON (used by preview_art.py)

The output is deterministic: every random choice comes from a generator seeded by the image's name.
"""
import argparse
import json
import math
import os
import random
import sys

from artlib import (ASSETS, HERO_TONES, OUTLINE, OUTLINE_W, PPU, Svg, add_root_options, circle_d, darker, lighter, mix,  # noqa: F401
                    num as f, poly_d, read_json, read_text, smooth_d, svg_inner, write_text)

UIX = 2.0            # source pixels per reference pixel (UI images are drawn at twice their size)


# ----------------------------------------------------------------------------------------------
# Shapes made of circles, stars
# ----------------------------------------------------------------------------------------------

def union_outline_d(circles, steps=72):
    """The outer edge of a union of circles, as open stroke pieces: each circle's arcs that lie
    outside every other circle. Lets a translucent cloud have an outline without inner seams."""
    d = ''
    for i, (cx, cy, r) in enumerate(circles):
        others = [c for j, c in enumerate(circles) if j != i]

        def outside(a):
            x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
            return all((x - ox) ** 2 + (y - oy) ** 2 > (orr - 0.5) ** 2 for ox, oy, orr in others)
        flags = [outside(2 * math.pi * k / steps) for k in range(steps)]
        if not any(flags):
            continue
        if all(flags):
            d += circle_d(cx, cy, r)
            continue
        start = flags.index(False)       # walk from an inside sample so every run is whole
        run = []
        for k in range(start, start + steps + 1):
            kk = k % steps
            if flags[kk]:
                if not run and flags[(kk - 1) % steps] is False:
                    a = 2 * math.pi * (kk - 0.5) / steps
                    run.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
                a = 2 * math.pi * kk / steps
                run.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
            elif run:
                a = 2 * math.pi * (kk - 0.5) / steps
                run.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
                d += poly_d(run, False)
                run = []
    return d


def circles_d(circles):
    """Union of circles as one path (same winding for all, so overlaps fill once)."""
    return ''.join(circle_d(cx, cy, r) for cx, cy, r in circles)


def blob_pts(cx, cy, rx, ry, n, jit, rnd, phase=0.0):
    pts = []
    for i in range(n):
        a = phase + 2 * math.pi * i / n
        k = 1 + rnd.uniform(-jit, jit)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return pts


def star_d(cx, cy, r_out, r_in, n=4, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return poly_d(pts)


def rot_pts(pts, cx, cy, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


# ----------------------------------------------------------------------------------------------
# Registry: every image with its pivot and notes
# ----------------------------------------------------------------------------------------------

IMAGES = []   # (name, Svg, meta)


def emit(name, svg, pivot=None, note='', ui=False, place=None):
    """pivot: (px, py) in source pixels from the top-left corner, or None for the centre.
    place: suggested world position of the pivot (for field pieces)."""
    if pivot is None:
        pivot = (svg.w / 2.0, svg.h / 2.0)
    meta = {
        'w_px': svg.w, 'h_px': svg.h,
        'pivot': [round(pivot[0] / svg.w, 4), round(1 - pivot[1] / svg.h, 4)],
        'note': note, 'ui': ui,
    }
    if ui:
        meta['ref_px'] = [svg.w / UIX, svg.h / UIX]
    else:
        meta['units'] = [round(svg.w / PPU, 4), round(svg.h / PPU, 4)]
    if place is not None:
        meta['place'] = list(place)
    IMAGES.append((name, svg, meta))


def rng(name):
    return random.Random('gatebreaker-art:' + name)


# ----------------------------------------------------------------------------------------------
# Field: background, ground, house, gate, enemy base, hit-point bars
# ----------------------------------------------------------------------------------------------

# Ground geometry in world units. The walkable band runs between the back edge B(x) and the front
# edge F(x); the front edge is the ground collider's top. At the left the band lifts onto a low rise
# (the house's hill); its slope between x = -2 and -1.2 drops 0.2 over 0.8 units, the same 1:4 slope
# the tank sinks at, so a tank that starts at y = -1.3 by the house reaches -1.5 as the slope ends.
FRONT_LANE, FRONT_RISE = -1.45, -1.33
BACK_LANE, BACK_RISE = -1.12, -0.98


def ease(t):
    t = max(0.0, min(1.0, t))
    return 0.5 - 0.5 * math.cos(math.pi * t)


def front_edge(x):
    return FRONT_RISE + (FRONT_LANE - FRONT_RISE) * ease((x + 2.2) / 1.0)


def back_edge(x):
    y = BACK_RISE + (BACK_LANE - BACK_RISE) * ease((x + 2.45) / 1.2)
    # the hill crowns a little under the house
    y += 0.03 * math.exp(-((x + 3.05) / 0.9) ** 2)
    return y


def bg_sky(s, r, X, Y):
    """The dusk sky with the sun's glow over the zombies' side, stars, the moon, clouds and the far hills. X, Y: world units to the picture's pixels."""
    # sky
    sky = s.lin(0, Y(2.3), 0, Y(-1.05), [(0, '#3b4a7a'), (38, '#55548a'), (62, '#8a6487'),
                                          (84, '#c27468'), (100, '#e08a5a')])
    s.rect(0, 0, s.w, s.h, sky)
    # low sun glow on the horizon, over the zombies' side
    g = s.rad(X(1.6), Y(-1.0), 2.4 * PPU, [(0, '#f6c070', 0.85), (35, '#f0a060', 0.35), (100, '#e08a5a', 0)])
    s.ellipse(X(1.6), Y(-1.0), 3.2 * PPU, 1.6 * PPU, g)
    s.circle(X(1.6), Y(-0.72), 0.34 * PPU, '#f7c77a', op=0.9)
    s.circle(X(1.6), Y(-0.72), 0.26 * PPU, '#fbdc98')
    # stars, only in the darker upper sky
    for i in range(46):
        x = r.uniform(-4.9, 4.9)
        y = r.uniform(0.2, 2.25)
        a = min(1.0, 0.25 + (y - 0.2) / 1.6)
        if r.random() < 0.25:
            rr = r.uniform(0.035, 0.055) * PPU
            s.path(star_d(X(x), Y(y), rr, rr * 0.28), '#fff4d6', op=a)
        else:
            s.circle(X(x), Y(y), r.uniform(0.008, 0.017) * PPU, '#fff4d6', op=a * r.uniform(0.5, 1))
    # crescent moon, upper left
    mx, my, mr = X(-1.25), Y(0.45), 0.16 * PPU
    s.circle(mx, my, mr * 1.8, '#fff1c8', op=0.06)
    s.path('M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 1 %s %sZ' % (
        f(mx + mr * 0.35), f(my - mr * 0.94), f(mr), f(mr), f(mx + mr * 0.35), f(my + mr * 0.94),
        f(mr * 0.8), f(mr * 0.8), f(mx + mr * 0.35), f(my - mr * 0.94)), '#fbeec4')
    # long dusk clouds
    for cx, cy, ln, op in [(-2.4, 0.55, 2.2, 0.35), (0.9, 0.95, 1.8, 0.28), (3.3, 0.25, 2.0, 0.4),
                           (-0.6, -0.15, 2.8, 0.3), (2.2, -0.45, 1.6, 0.35)]:
        pts = []
        n = 9
        for i in range(n + 1):
            t = i / n
            pts.append((X(cx - ln / 2 + ln * t), Y(cy + 0.05 * math.sin(t * math.pi) + r.uniform(0, 0.03))))
        for i in range(n, -1, -1):
            t = i / n
            pts.append((X(cx - ln / 2 + ln * t), Y(cy - 0.025 * math.sin(t * math.pi))))
        s.smooth(pts, '#e3a08a' if cy < 0.3 else '#a87f9e', op=op)

    # far hills
    pts = [(X(-5), Y(-2.3))]
    for i in range(101):
        x = -5 + i * 0.1
        y = -0.55 + 0.22 * math.sin(x * 0.9 + 0.7) + 0.12 * math.sin(x * 2.1 + 2.0) + 0.05 * math.sin(x * 4.3)
        pts.append((X(x), Y(y)))
    pts.append((X(5), Y(-2.3)))
    s.path(smooth_d(pts[1:-1], False) + 'L%s %sL%s %sZ' % (f(X(5)), f(Y(-2.3)), f(X(-5)), f(Y(-2.3))),
           '#7d6b93')


def bg_town(s, r, X, Y):
    """The ruined town along the horizon, lit windows on the survivors' side, and a water tower. X, Y: world units to the picture's pixels."""
    # ruined town
    town = '#574b7b'
    lit = []
    x = -4.95
    while x < 4.9:
        w = r.uniform(0.28, 0.55)
        h = r.uniform(0.35, 0.85) * (0.75 if abs(x - 1.6) < 0.8 else 1.0)
        base = -1.05
        top = base + h
        kind = r.random()
        pts = [(x, base), (x, top)]
        if kind < 0.3:            # gabled roof, one side broken
            pts += [(x + w * 0.5, top + 0.22), (x + w * 0.62, top + 0.12), (x + w * 0.7, top + 0.16),
                    (x + w, top - 0.05)]
        elif kind < 0.55:         # flat top with jagged broken edge
            for j in range(1, 6):
                pts.append((x + w * j / 6, top - r.uniform(0, 0.16)))
            pts.append((x + w, top - 0.08))
        elif kind < 0.7:          # tower with a broken spire
            pts += [(x + w * 0.3, top), (x + w * 0.3, top + 0.25), (x + w * 0.5, top + 0.55),
                    (x + w * 0.56, top + 0.34), (x + w * 0.7, top + 0.25), (x + w * 0.7, top), (x + w, top)]
        elif kind < 0.85:         # house with a chimney
            pts += [(x + w * 0.5, top + 0.18), (x + w * 0.7, top + 0.07), (x + w * 0.7, top + 0.2),
                    (x + w * 0.82, top + 0.2), (x + w * 0.82, top + 0.02), (x + w, top - 0.06)]
        else:                     # half-collapsed wall
            pts += [(x + w * 0.25, top - 0.1), (x + w * 0.4, top - 0.35), (x + w * 0.7, top - 0.42),
                    (x + w, top - 0.5)]
        pts.append((x + w, base))
        s.poly([(X(a), Y(b)) for a, b in pts], town)
        # window holes: a few warm lit ones on the survivors' side
        for j in range(r.randint(1, 4)):
            wx = x + r.uniform(0.06, w - 0.1)
            wy = base + r.uniform(0.12, max(0.15, h - 0.15))
            if x < -0.5 and r.random() < 0.22:
                lit.append((wx, wy))
            else:
                s.rect(X(wx), Y(wy), 0.05 * PPU, 0.07 * PPU, '#6d5d8e')
        x += w + r.uniform(-0.05, 0.12)
    for wx, wy in lit:
        s.rect(X(wx) - 8, Y(wy) - 8, 0.05 * PPU + 16, 0.07 * PPU + 16, '#f3b35c', op=0.25)
        s.rect(X(wx), Y(wy), 0.05 * PPU, 0.07 * PPU, '#f6c36a')
    # a water tower in the middle distance
    tx = X(-1.1)
    s.rect(tx - 40, Y(-0.2), 80, 0.22 * PPU, town, rx=14)
    s.poly([(tx - 52, Y(-0.2)), (tx, Y(-0.05)), (tx + 52, Y(-0.2))], town)
    for dx in (-32, 30):
        s.line(tx + dx, Y(-0.42), tx + dx * 1.4, Y(-1.05), town, 9)
    s.line(tx - 40, Y(-0.7), tx + 40, Y(-0.8), town, 6)


def bg_near_hills(s, r, X, Y):
    """The near hills with dead trees. X, Y: world units to the picture's pixels."""
    # near hills with dead trees
    near = '#3f3862'
    pts = []
    for i in range(101):
        x = -5 + i * 0.1
        y = -0.95 + 0.09 * math.sin(x * 1.3 + 0.4) + 0.05 * math.sin(x * 3.1 + 1.0)
        pts.append((X(x), Y(y)))
    s.path(smooth_d(pts, False) + 'L%s %sL%s %sZ' % (f(X(5)), f(Y(-2.3)), f(X(-5)), f(Y(-2.3))), near)
    for tx, th in [(-4.3, 0.45), (-1.8, 0.35), (0.4, 0.5), (2.7, 0.4), (4.4, 0.55)]:
        base = -0.95 + 0.09 * math.sin(tx * 1.3 + 0.4) + 0.05 * math.sin(tx * 3.1 + 1.0) - 0.03
        dead_tree(s, X(tx), Y(base), th * PPU, near, r)


def gen_bg():
    W, H = 10.0, 4.6
    s = Svg(W * PPU, H * PPU)
    X = lambda x: (x + W / 2) * PPU
    Y = lambda y: (H / 2 - y) * PPU
    r = rng('bg')
    bg_sky(s, r, X, Y)
    bg_town(s, r, X, Y)
    bg_near_hills(s, r, X, Y)
    emit('field/bg', s, note='sky, town and hills; centre on the camera (0, 0)', place=(0, 0))


def dead_tree(s, x, y, h, col, r):
    def branch(x0, y0, ang, ln, w, depth):
        x1 = x0 + math.cos(ang) * ln
        y1 = y0 - math.sin(ang) * ln
        s.line(x0, y0, x1, y1, col, w)
        if depth > 0:
            for da in (-0.55, 0.45):
                branch(x1, y1, ang + da + r.uniform(-0.2, 0.2), ln * r.uniform(0.5, 0.7), w * 0.6, depth - 1)
    branch(x, y, math.pi / 2 + r.uniform(-0.15, 0.15), h * 0.5, h * 0.09, 3)


class GroundSheet:
    """The ground image's canvas, its random source and the mapping from world units to its pixels."""
    X0, X1, YT, YB = -5.2, 5.2, -0.86, -2.4     # the world rectangle it covers

    def __init__(self):
        self.s = Svg((self.X1 - self.X0) * PPU, (self.YT - self.YB) * PPU)
        self.r = rng('ground')
        self.xs = [self.X0 + i * 0.05 for i in range(int((self.X1 - self.X0) / 0.05) + 1)]   # edge samples

    def X(self, x):
        return (x - self.X0) * PPU

    def Y(self, y):
        return (self.YT - y) * PPU

    def band(self, top_fn, bot_fn, fill, op=None):
        """The strip between two edges given as world y of world x, filled flat."""
        pts = ([(self.X(x), self.Y(top_fn(x))) for x in self.xs]
               + [(self.X(x), self.Y(bot_fn(x))) for x in reversed(self.xs)])
        self.s.poly(pts, fill, op=op)


def track_top(x):
    """The worn dirt track's back border along the lane, world y of world x."""
    return back_edge(x) - 0.09 + 0.012 * math.sin(x * 3.0)


def track_bot(x):
    """The track's front border, just behind the grass lip."""
    return front_edge(x) + 0.045 + 0.008 * math.sin(x * 5.0 + 1)


def ground_cut_face(g):
    """The cut face below the front edge: strata with wavy borders, stones, roots, buried bones."""
    s, r, X, Y = g.s, g.r, g.X, g.Y
    g.band(lambda x: front_edge(x) + 0.01, lambda x: g.YB - 0.1, '#6e4a30')
    g.band(lambda x: front_edge(x) - 0.17 + 0.025 * math.sin(x * 2.3), lambda x: g.YB - 0.1, '#5b3c27')
    g.band(lambda x: -1.9 + 0.05 * math.sin(x * 1.4 + 1) + 0.02 * math.sin(x * 4.1), lambda x: g.YB - 0.1, '#472e1e')
    g.band(lambda x: -2.2 + 0.04 * math.sin(x * 1.9 + 2), lambda x: g.YB - 0.1, '#3a2519')
    # stones in the cut face
    for i in range(64):
        x = r.uniform(g.X0 + 0.1, g.X1 - 0.1)
        y = r.uniform(g.YB + 0.05, front_edge(x) - 0.12)
        rr = r.uniform(0.035, 0.075)
        col = r.choice(['#857569', '#7a6a60', '#8e7f70'])
        pts = blob_pts(X(x), Y(y), rr * PPU * 1.3, rr * PPU, 7, 0.25, r)
        s.smooth(pts, col, OUTLINE, OUTLINE_W * 0.8)
        s.path(smooth_d([(px, py) for px, py in pts[4:7]], False), None, lighter(col, 0.25), 5)
    # roots and worm holes
    for i in range(26):
        x = r.uniform(g.X0, g.X1)
        y0 = front_edge(x) - 0.03
        ln = r.uniform(0.06, 0.16)
        pts = [(X(x), Y(y0)), (X(x + r.uniform(-0.03, 0.03)), Y(y0 - ln * 0.5)),
               (X(x + r.uniform(-0.05, 0.05)), Y(y0 - ln))]
        s.smooth(pts, None, '#3d2a1e', 5, closed=False)
    # a few buried bones near the zombies' side
    for x, y, a in [(2.3, -1.8, 20), (4.1, -1.68, -30), (0.9, -2.05, 70)]:
        bone(s, X(x), Y(y), 0.09 * PPU, a)


def ground_track(g):
    """The walkable band: grass at the back, the dirt track along the lane with its ruts and pebbles."""
    s, r, X, Y = g.s, g.r, g.X, g.Y
    g.band(back_edge, front_edge, '#748a3c')
    g.band(lambda x: back_edge(x) - 0.05, lambda x: back_edge(x) - 0.09, '#667c34')
    g.band(track_top, track_bot, '#9a7550')
    g.band(lambda x: track_top(x) - 0.02, lambda x: track_top(x) - 0.05, '#a9845c')
    # wheel ruts and pebbles on the track
    for off in (0.32, 0.68):
        for seg in range(14):
            xa = g.X0 + seg * 0.75 + r.uniform(0, 0.2)
            xb = xa + r.uniform(0.3, 0.55)
            pts = []
            for j in range(6):
                x = xa + (xb - xa) * j / 5
                y = track_top(x) + (track_bot(x) - track_top(x)) * off
                pts.append((X(x), Y(y)))
            s.smooth(pts, None, '#84623f', 7, closed=False)
    for i in range(90):
        x = r.uniform(g.X0, g.X1)
        t = r.uniform(0.1, 0.9)
        y = track_top(x) + (track_bot(x) - track_top(x)) * t
        rr = r.uniform(0.008, 0.02) * PPU
        s.ellipse(X(x), Y(y), rr * 1.4, rr, r.choice(['#7c6a5a', '#b69a74', '#6f5a48']))


def ground_lip(g):
    """The grass lip hanging over the cut face, and the outlines of the back and front edges."""
    s, X, Y, xs = g.s, g.X, g.Y, g.xs
    lip = [(X(x), Y(front_edge(x) + 0.045 + 0.008 * math.sin(x * 5.0 + 1))) for x in xs]
    lip_under = []
    for x in reversed(xs):
        lip_under.append((X(x), Y(front_edge(x) - 0.025 - 0.02 * max(0, math.sin(x * 17.0)))))
    s.poly(lip + lip_under, '#6a8436')
    s.poly(lip + [(X(x), Y(front_edge(x) + 0.01)) for x in reversed(xs)], '#86a145')
    # outlines: back edge and front edge
    back = [(X(x), Y(back_edge(x))) for x in xs]
    s.path(smooth_d(back, False), None, OUTLINE, OUTLINE_W)
    s.path(smooth_d([(px, py) for px, py in lip_under][::-1], False), None, OUTLINE, OUTLINE_W)


def ground_tuft(g, x, y, h, col):
    """One grass tuft standing at world (x, y), h world units tall."""
    s, r, X, Y = g.s, g.r, g.X, g.Y
    bx, by = X(x), Y(y)
    hp = h * PPU
    blades = []
    for j in range(5):
        dx = (j - 2) * hp * 0.22
        lean = (j - 2) * hp * 0.18 + r.uniform(-0.1, 0.1) * hp
        hh = hp * (1 - abs(j - 2) * 0.22) * r.uniform(0.8, 1.1)
        blades.append([(bx + dx - hp * 0.1, by), (bx + dx + lean, by - hh), (bx + dx + hp * 0.1, by)])
    for b in blades:
        s.poly(b, col, OUTLINE, OUTLINE_W * 0.7)
    for b in blades:
        s.poly(b, col)
    s.poly([(bx - hp * 0.6, by + 2), (bx + hp * 0.6, by + 2), (bx + hp * 0.5, by - 5), (bx - hp * 0.5, by - 5)], col)


def ground_tufts(g):
    """Grass tufts along the back edge, a few on the band and on the lip."""
    r = g.r
    x = g.X0 + 0.05
    while x < g.X1:
        ground_tuft(g, x, back_edge(x) - 0.012, r.uniform(0.05, 0.09), r.choice(['#7d9a40', '#6f8a38', '#88a548']))
        x += r.uniform(0.18, 0.42)
    x = g.X0 + 0.2
    while x < g.X1:
        ground_tuft(g, x, front_edge(x) + 0.03, r.uniform(0.035, 0.06), r.choice(['#8aa848', '#7d9a40']))
        x += r.uniform(0.35, 0.8)
    for i in range(14):
        x = r.uniform(g.X0, g.X1)
        y = back_edge(x) - r.uniform(0.03, 0.07)
        ground_tuft(g, x, y, r.uniform(0.03, 0.05), '#7d9a40')


def ground_props(g):
    """Small rocks and a broken fence on the back edge."""
    s, r, X, Y = g.s, g.r, g.X, g.Y
    for x in (-4.6, -1.5, 0.7, 2.0, 4.6):
        y = back_edge(x) - 0.04
        pts = blob_pts(X(x), Y(y), 0.07 * PPU, 0.045 * PPU, 7, 0.2, r)
        s.smooth(pts, '#8d8478', OUTLINE, OUTLINE_W * 0.8)
        s.ellipse(X(x) - 6, Y(y) - 6, 0.03 * PPU, 0.012 * PPU, '#a69d90')
    for i, x in enumerate([-0.3, 0.05, 0.4]):
        y = back_edge(x) - 0.02
        hgt = [0.22, 0.16, 0.2][i]
        s.poly([(X(x) - 9, Y(y)), (X(x) - 9, Y(y + hgt)), (X(x), Y(y + hgt + 0.03)), (X(x) + 9, Y(y + hgt)),
                (X(x) + 9, Y(y))], '#7a5a3e', OUTLINE, OUTLINE_W * 0.8)
    s.poly([(X(-0.35), Y(back_edge(-0.35) + 0.12)), (X(0.45), Y(back_edge(0.45) + 0.1)),
            (X(0.45), Y(back_edge(0.45) + 0.06)), (X(-0.35), Y(back_edge(-0.35) + 0.08))], '#8a684a', OUTLINE, OUTLINE_W * 0.7)


def gen_ground():
    g = GroundSheet()
    ground_cut_face(g)
    ground_track(g)
    ground_lip(g)
    ground_tufts(g)
    ground_props(g)
    s, X = g.s, g.X
    emit('field/ground', s, pivot=(X(0), s.h),
         note='spans x -5.2..5.2, y -2.4..-0.86 when its pivot (bottom middle) is at (0, -2.4); front edge '
              '%.2f on the lane, %.2f on the rise (x <= -2.2), sloping between x -2.2 and -1.2' % (FRONT_LANE, FRONT_RISE),
         place=(0, g.YB))


def gen_soil():
    # The ground's deepest stratum as a plain tile: scenes stretch it (Sprite size) below the ground
    # picture so that a view taller than the art shows more earth, not the sky's colour.
    s = Svg(64, 64)
    s.rect(0, 0, 64, 64, '#3a2519')
    emit('field/soil', s, pivot=(32, 0), note='plain soil; pivot top middle; stretched below the ground')


def bone(s, x, y, ln, deg):
    a = math.radians(deg)
    dx, dy = math.cos(a) * ln / 2, -math.sin(a) * ln / 2
    col = '#cfc2a6'
    s.line(x - dx, y - dy, x + dx, y + dy, OUTLINE, ln * 0.28 + OUTLINE_W)
    for sx in (-1, 1):
        for k in (-1, 1):
            s.circle(x + sx * dx + k * dy * 0.35, y + sx * dy - k * dx * 0.35, ln * 0.14, col, OUTLINE, OUTLINE_W * 0.7)
    s.line(x - dx, y - dy, x + dx, y + dy, col, ln * 0.28)


# ---- the house --------------------------------------------------------------------------------

HOUSE_W, HOUSE_H = 1.7, 1.78
HOUSE_BASE = 0.05      # units from the canvas bottom to the ground line (the pivot)
HOUSE_PLACE = (-3.0, -1.06)
HOUSE_DOOR = (0, 0)    # door centre in the house's pixels, set when the house is drawn


def house_canvas():
    return Svg(HOUSE_W * PPU, HOUSE_H * PPU)


def house_pivot(s):
    return (s.w / 2.0, s.h - HOUSE_BASE * PPU)


STONE, STONE_HI, STONE_LO, MORTAR = '#948b7e', '#aca395', '#756d62', '#5a534b'
PLANK, PLANK_HI, PLANK_LO, TIMBER = '#a06c40', '#b9824f', '#83552f', '#6a4226'
TILE, TILE_HI, TILE_LO = '#b9503a', '#d46a4b', '#8e3a2b'
LIGHT, LIGHT_HI = '#ffcf6a', '#fff2b8'


def stone_wall(s, x0, y0, x1, y1, r, rows=4):
    s.rect(x0, y0, x1 - x0, y1 - y0, MORTAR, OUTLINE, OUTLINE_W)
    rh = (y1 - y0) / rows
    for i in range(rows):
        y = y0 + i * rh
        x = x0 + 5 - (i % 2) * 28
        while x < x1 - 5:
            w = r.uniform(46, 70)
            xa, xb = max(x, x0 + 5), min(x + w, x1 - 5)
            if xb - xa > 14:
                s.rect(xa + 2, y + 4, xb - xa - 4, rh - 7, STONE, None, rx=7)
                s.rect(xa + 5, y + 6, xb - xa - 12, 6, STONE_HI, None, rx=3)
                s.rect(xa + 2, y + rh - 12, xb - xa - 4, 6, STONE_LO, None, rx=3)
            x += w


def lit_window(s, x, y, w, h, r, shutters=True):
    s.rect(x - 8, y - 8, w + 16, h + 16, LIGHT, op=0.18)
    s.rect(x, y, w, h, TIMBER, OUTLINE, OUTLINE_W)
    s.rect(x + 7, y + 7, w - 14, h - 14, LIGHT)
    s.rect(x + 12, y + 12, (w - 24) * 0.5, (h - 24) * 0.5, LIGHT_HI, op=0.8)
    s.line(x + w / 2, y + 7, x + w / 2, y + h - 7, TIMBER, 8)
    s.line(x + 7, y + h / 2, x + w - 7, y + h / 2, TIMBER, 8)
    if shutters:
        for sx in (x - 30, x + w + 4):
            s.rect(sx, y - 2, 26, h + 4, '#5f7d8e', OUTLINE, OUTLINE_W * 0.8)
            s.line(sx + 13, y + 6, sx + 13, y + h - 6, '#4d6774', 4)


HOUSE_TOP, HOUSE_MID = 262, 420   # y of the upper storey's top and of the stone floor's top, source px


def house_chimney(s, cx):
    """The chimney behind the ridge (drawn first: the roof covers its foot)."""
    s.rect(cx + 80, 52, 58, 170, STONE, OUTLINE, OUTLINE_W)
    s.rect(cx + 86, 58, 12, 150, STONE_HI)
    for y in (84, 116):
        s.line(cx + 84, y, cx + 134, y, MORTAR, 4)
    s.rect(cx + 72, 38, 74, 24, STONE_LO, OUTLINE, OUTLINE_W, rx=4)


def house_upper_storey(s, cx, r):
    """The timber storey: planks, half-timbering, the bolted iron plate and the lit window."""
    top, mid = HOUSE_TOP, HOUSE_MID
    s.rect(cx - 212, top, 424, mid - top, PLANK, OUTLINE, OUTLINE_W)
    for i in range(1, 14):
        x = cx - 212 + i * 424 / 14
        s.line(x, top + 4, x, mid - 4, PLANK_LO, 3)
    s.rect(cx - 206, top + 6, 412, 10, PLANK_HI)
    # half-timbering: posts, rail and braces
    for x in (cx - 212, cx - 70, cx + 70, cx + 212):
        s.rect(x - 11, top, 22, mid - top, TIMBER, OUTLINE, OUTLINE_W * 0.8)
    s.rect(cx - 212, mid - 26, 424, 22, TIMBER, OUTLINE, OUTLINE_W * 0.8)
    s.poly([(cx - 60, mid - 26), (cx - 48, mid - 26), (cx + 4, top + 6), (cx - 8, top + 6)], TIMBER, OUTLINE, OUTLINE_W * 0.7)
    s.poly([(cx + 60, mid - 26), (cx + 48, mid - 26), (cx - 4, top + 6), (cx + 8, top + 6)], TIMBER, OUTLINE, OUTLINE_W * 0.7)
    # bolted iron plate (fortified)
    s.rect(cx + 96, top + 50, 92, 74, '#6f7380', OUTLINE, OUTLINE_W * 0.8, rx=6)
    s.rect(cx + 102, top + 56, 80, 10, '#8c909c', rx=3)
    for px in (cx + 106, cx + 178):
        for py in (top + 60, top + 114):
            s.circle(px, py, 5, '#4b4e58')
    lit_window(s, cx - 170, top + 38, 84, 92, r)


def house_ground_floor(s, cx, base, r):
    """The stone floor, its plinth and the lit arrow slit on the left."""
    mid = HOUSE_MID
    stone_wall(s, cx - 222, mid, cx + 222, base, r)
    s.rect(cx - 232, base - 22, 464, 24, STONE_LO, OUTLINE, OUTLINE_W, rx=6)
    s.rect(cx - 160, mid + 48, 46, 90, TIMBER, OUTLINE, OUTLINE_W, rx=8)
    s.rect(cx - 150, mid + 58, 26, 70, LIGHT, rx=5)
    s.rect(cx - 146, mid + 62, 10, 30, LIGHT_HI, rx=3)
    s.line(cx - 137, mid + 58, cx - 137, mid + 128, TIMBER, 6)


def house_door(s, cx, base):
    """The arched door on the right, towards the field; returns its centre in the house's pixels."""
    dx0, dx1, dy0 = cx + 72, cx + 176, HOUSE_MID + 22
    d = 'M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %sZ' % (f(dx0), f(base - 20), f(dx0), f(dy0 + 52), f(52), f(52),
                                                   f(dx1), f(dy0 + 52), f(dx1), f(base - 20))
    s.path(d, '#5a3a24', OUTLINE, OUTLINE_W)
    dd = 'M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %sZ' % (f(dx0 + 12), f(base - 22), f(dx0 + 12), f(dy0 + 58),
                                                    f(40), f(40), f(dx1 - 12), f(dy0 + 58), f(dx1 - 12),
                                                    f(base - 22))
    s.path(dd, '#8a5733', OUTLINE, OUTLINE_W * 0.6)
    for i in range(1, 4):
        x = dx0 + 12 + i * (dx1 - dx0 - 24) / 4
        s.line(x, dy0 + 30, x, base - 24, '#6e4428', 4)
    for y in (dy0 + 70, base - 60):
        s.rect(dx0 + 8, y, dx1 - dx0 - 16, 14, '#4b4750', OUTLINE, OUTLINE_W * 0.5)
        for x in (dx0 + 18, dx1 - 18):
            s.circle(x, y + 7, 3.5, '#8c8a94')
    s.circle(dx1 - 30, (dy0 + base) / 2 + 18, 9, None, '#c9a24a', 5)
    return (dx0 + dx1) / 2, (dy0 + base - 20) / 2


def house_lantern(s, cx):
    lx, ly = cx + 200, HOUSE_MID + 40
    s.circle(lx, ly + 40, 46, LIGHT, op=0.22)
    s.line(lx - 18, ly, lx, ly, OUTLINE, 6)
    s.rect(lx - 14, ly + 16, 28, 44, LIGHT, OUTLINE, OUTLINE_W * 0.7, rx=5)
    s.rect(lx - 6, ly + 22, 10, 20, LIGHT_HI, rx=3)
    s.poly([(lx - 18, ly + 18), (lx, ly + 4), (lx + 18, ly + 18)], '#4b4750', OUTLINE, OUTLINE_W * 0.7)


def house_roof(s, cx):
    """The tiled roof in scalloped rows, its ridge cap and the pennant on the ridge."""
    ex0, ex1, ey = cx - 270, cx + 270, 278
    rx0, rx1, ry = cx - 190, cx + 190, 110
    s.poly([(ex0, ey), (rx0, ry), (rx1, ry), (ex1, ey)], TILE, OUTLINE, OUTLINE_W)
    rows = 5
    for i in range(rows):
        t0 = i / rows
        t1 = (i + 1) / rows
        ya = ry + (ey - ry) * t0
        yb = ry + (ey - ry) * t1
        xa0, xa1 = rx0 + (ex0 - rx0) * t1, rx1 + (ex1 - rx1) * t1
        n = int((xa1 - xa0) / 44)
        # scalloped lower edge of each tile row
        d = 'M%s %s' % (f(xa0 + 4), f(yb - 3))
        step = (xa1 - xa0 - 8) / n
        for j in range(n):
            d += 'Q%s %s %s %s' % (f(xa0 + 4 + step * (j + 0.5)), f(yb + 10), f(xa0 + 4 + step * (j + 1)), f(yb - 3))
        s.path(d, None, TILE_LO, 5)
        s.line(rx0 + (ex0 - rx0) * t0 + 16, ya + 8, rx1 + (ex1 - rx1) * t0 - 16, ya + 8, TILE_HI, 5)
    s.poly([(ex0, ey), (rx0, ry), (rx1, ry), (ex1, ey)], None, OUTLINE, OUTLINE_W)
    s.rect(rx0 - 12, ry - 14, rx1 - rx0 + 24, 22, TILE_LO, OUTLINE, OUTLINE_W, rx=10)
    house_pennant(s, rx0 + 24, ry - 4)


def house_pennant(s, px, py):
    """A pennant in the heroes' blue and gold on a pole whose foot is (px, py); the pennant and its
    finial stay inside the canvas."""
    s.line(px, py, px, py - 88, OUTLINE, 10)
    s.line(px, py, px, py - 88, '#cfc4b0', 4)
    s.path('M%s %sQ%s %s %s %sQ%s %s %s %sZ' % (f(px + 2), f(py - 86), f(px + 50), f(py - 92), f(px + 92),
                                               f(py - 70), f(px + 48), f(py - 56), f(px + 2), f(py - 52)),
           '#3f6fc4', OUTLINE, OUTLINE_W * 0.8)
    s.path('M%s %sQ%s %s %s %s' % (f(px + 6), f(py - 70), f(px + 46), f(py - 74), f(px + 80), f(py - 70)),
           None, '#f2c14e', 6)
    s.circle(px, py - 92, 7, '#f2c14e', OUTLINE, 4)


def house_dormer(s, cx, r):
    """The dormer in the roof, with its lit window."""
    wx = cx - 30
    s.poly([(wx - 54, 248), (wx - 54, 186), (wx, 150), (wx + 54, 186), (wx + 54, 248)], PLANK, OUTLINE, OUTLINE_W)
    s.poly([(wx - 66, 192), (wx, 140), (wx + 66, 192)], None, TILE_LO, 16)
    s.poly([(wx - 66, 192), (wx, 140), (wx + 66, 192)], None, OUTLINE, 4)
    lit_window(s, wx - 30, 190, 60, 52, r, shutters=False)


def house_body(s, r):
    """The whole house, back to front; sets HOUSE_DOOR. Every random draw (the stones) comes from r."""
    global HOUSE_DOOR
    cx, base = house_pivot(s)
    s.ellipse(cx, base + 4, 300, 22, '#2b2233', op=0.35)    # ground shadow
    house_chimney(s, cx)
    house_upper_storey(s, cx, r)
    house_ground_floor(s, cx, base, r)
    HOUSE_DOOR = house_door(s, cx, base)
    house_lantern(s, cx)
    house_roof(s, cx)
    house_dormer(s, cx, r)
    return cx, base


def house_cover(s, r):
    """Sandbags and stakes in front of the house: flickers with it, drawn over it and over the
    heroes that step out of the door."""
    cx, base = house_pivot(s)
    # stakes (left)
    for i, x in enumerate(range(int(cx - 280), int(cx - 190), 22)):
        h = 140 + (i % 2) * 24
        s.poly([(x - 10, base + 4), (x - 10, base - h + 30), (x, base - h), (x + 10, base - h + 30), (x + 10, base + 4)],
               '#8a6544', OUTLINE, OUTLINE_W * 0.8)
        s.line(x - 3, base - h + 34, x - 3, base - 10, '#a57c55', 4)
    s.poly([(cx - 294, base - 70), (cx - 180, base - 96), (cx - 180, base - 80), (cx - 294, base - 54)], '#7a5a3e', OUTLINE, OUTLINE_W * 0.8)
    # sandbags, three rows
    rows = [(cx - 240, cx + 40, 0), (cx - 216, cx + 10, 1), (cx - 186, cx - 30, 2)]
    bag_h = 40
    for x0, x1, row in rows:
        y = base - 6 - row * (bag_h - 8)
        n = int((x1 - x0) / 66)
        for j in range(n):
            bx = x0 + j * (x1 - x0) / n
            bw = (x1 - x0) / n + 8
            s.rect(bx, y - bag_h, bw, bag_h, '#b69b68', OUTLINE, OUTLINE_W * 0.8, rx=18)
            s.rect(bx + 10, y - bag_h + 6, bw - 26, 8, '#cfb782', rx=4)
            s.rect(bx + 8, y - 13, bw - 16, 7, '#947a4c', rx=3)
            s.line(bx + bw * 0.5, y - bag_h + 4, bx + bw * 0.5 + 4, y - 4, '#947a4c', 3)


def gen_house():
    r = rng('basement')
    s = house_canvas()
    house_body(s, r)
    cx, base = house_pivot(s)
    door = ((HOUSE_DOOR[0] - cx) / PPU, (base - HOUSE_DOOR[1]) / PPU)
    emit('field/basement', s, pivot=house_pivot(s),
         note='house; pivot on the ground line under its middle; door centre at (%+.2f, %+.2f) from it' % door,
         place=HOUSE_PLACE)
    c = house_canvas()
    house_cover(c, r)
    emit('field/cover', c, pivot=house_pivot(c),
         note='the house\'s front barricade; same canvas and pivot as basement: child at (0, 0), drawn over it',
         place=HOUSE_PLACE)


# The collapse pieces of the house: each draws on its own tight canvas (s) with its own random
# source (r, seeded by the piece's name), whether it uses it or not.

def debris_roof_half(s, r, flip):
    """Half the roof, broken at the ridge; flip draws the right half."""
    w, h = s.w, s.h
    pts = [(8, h - 10), (w * 0.3, 14), (w - 10, 14), (w - 40, h - 10)]
    if flip:
        pts = [(w - x, y) for x, y in pts]
    s.poly(pts, TILE, OUTLINE, OUTLINE_W)

    def span(y):
        t = (y - 14) / (h - 24)
        xl = pts[1][0] + (pts[0][0] - pts[1][0]) * t
        xr = pts[2][0] + (pts[3][0] - pts[2][0]) * t
        return min(xl, xr) + 10, max(xl, xr) - 10
    for i in range(1, 4):
        y = 14 + (h - 24) * i / 4
        a, b = span(y)
        s.line(a, y, b, y, TILE_LO, 5)
        a, b = span(y - 18)
        s.line(a + 4, y - 18, b - 4, y - 18, TILE_HI, 4)
    s.poly(pts, None, OUTLINE, OUTLINE_W)
    # broken edge
    bx = w - 40 if not flip else 40
    s.poly([(bx, h - 10), (bx + (-20 if not flip else 20), h * 0.6), (bx + (-4 if not flip else 4), h * 0.45)],
           TILE_LO, OUTLINE, OUTLINE_W * 0.6)


def debris_stone_chunk(s, r):
    stone_wall(s, 10, 10, s.w - 10, s.h - 10, r, rows=3)
    s.poly([(s.w - 10, 10), (s.w - 60, 10), (s.w - 30, 50), (s.w - 10, 40)], MORTAR, OUTLINE, OUTLINE_W * 0.6)


def debris_timber_panel(s, r):
    s.rect(10, 10, s.w - 20, s.h - 20, PLANK, OUTLINE, OUTLINE_W)
    for i in range(1, 8):
        x = 10 + i * (s.w - 20) / 8
        s.line(x, 16, x, s.h - 16, PLANK_LO, 3)
    s.rect(10, 10, 22, s.h - 20, TIMBER, OUTLINE, OUTLINE_W * 0.8)
    s.rect(s.w - 32, 10, 22, s.h - 20, TIMBER, OUTLINE, OUTLINE_W * 0.8)
    s.rect(70, 40, 80, 80, '#3a2a22', OUTLINE, OUTLINE_W)
    s.line(110, 44, 110, 116, TIMBER, 8)
    s.line(74, 80, 146, 80, TIMBER, 8)


def debris_beam(s, r):
    s.rect(10, 10, s.w - 20, s.h - 20, TIMBER, OUTLINE, OUTLINE_W, rx=6)
    s.rect(18, 16, s.w - 40, 7, lighter(TIMBER, 0.2), rx=3)
    s.poly([(s.w - 12, 10), (s.w - 40, 10), (s.w - 24, s.h * 0.5), (s.w - 12, s.h - 10)], darker(TIMBER, 0.2), OUTLINE, OUTLINE_W * 0.6)
    for x in (40, s.w * 0.5):
        s.circle(x, s.h / 2, 5, '#4b4750')


def debris_door(s, r):
    w, h = s.w, s.h
    d = 'M10 %sL10 62A%s %s 0 0 1 %s 62L%s %sZ' % (f(h - 10), f((w - 20) / 2), f((w - 20) / 2), f(w - 10), f(w - 10), f(h - 10))
    s.path(d, '#8a5733', OUTLINE, OUTLINE_W)
    for i in range(1, 4):
        x = 10 + i * (w - 20) / 4
        s.line(x, 40, x, h - 14, '#6e4428', 4)
    for y in (80, h - 50):
        s.rect(8, y, w - 16, 14, '#4b4750', OUTLINE, OUTLINE_W * 0.5)
    s.circle(w - 30, h * 0.55, 9, None, '#c9a24a', 5)


def debris_chimney(s, r):
    s.rect(14, 30, s.w - 28, s.h - 40, STONE, OUTLINE, OUTLINE_W)
    s.rect(20, 36, 12, s.h - 56, STONE_HI)
    s.rect(6, 12, s.w - 12, 26, STONE_LO, OUTLINE, OUTLINE_W, rx=4)
    for y in range(60, s.h - 20, 34):
        s.line(16, y, s.w - 16, y, MORTAR, 4)


# name, canvas w and h in source px, where its centre starts from the house's pivot (units), drawing
HOUSE_DEBRIS = [
    ('house_debris_roof_l', 300, 180, (-0.38, 1.15), lambda s, r: debris_roof_half(s, r, False)),
    ('house_debris_roof_r', 300, 180, (0.38, 1.15), lambda s, r: debris_roof_half(s, r, True)),
    ('house_debris_wall_stone', 250, 170, (-0.3, 0.25), debris_stone_chunk),
    ('house_debris_wall_timber', 230, 170, (-0.35, 0.72), debris_timber_panel),
    ('house_debris_beam_a', 440, 48, (0.0, 0.5), debris_beam),
    ('house_debris_beam_b', 300, 44, (0.15, 0.9), debris_beam),
    ('house_debris_door', 124, 200, (0.35, 0.28), debris_door),
    ('house_debris_chimney', 90, 150, (0.3, 1.3), debris_chimney),
]


def house_debris():
    """Pieces of the fallen house, each on its own tight canvas with the pivot at its centre.
    `at` is where its centre sits relative to the house's pivot when the collapse begins."""
    pieces = []
    for name, w, h, at, draw in HOUSE_DEBRIS:
        s = Svg(w, h)
        draw(s, rng(name))
        pieces.append(name)
        emit('field/' + name, s,
             note='collapse piece; starts at (%+.2f, %+.2f) from the house pivot' % at,
             place=(round(HOUSE_PLACE[0] + at[0], 3), round(HOUSE_PLACE[1] + at[1], 3)))
    return pieces


# ---- the gate and the enemy's base ------------------------------------------------------------

GATE_W, GATE_H = 1.3, 1.95
GATE_BASE = 0.05
GATE_PLACE = (3.0, -1.12)
Z_WOOD, Z_WOOD_HI, Z_WOOD_LO = '#6f6052', '#877666', '#54483e'
Z_IRON, Z_IRON_HI = '#4b4c59', '#6a6c7b'
Z_STONE, Z_STONE_HI, Z_STONE_LO = '#6b6679', '#817c8f', '#524e60'
Z_GLOW = '#9be05a'


def ruined_stub(s, x0, x1, base, heights, r):
    """A broken stone wall stub, blocks in rows, with a ragged top."""
    pts = [(x0, base)]
    n = len(heights)
    for i, h in enumerate(heights):
        pts.append((x0 + (x1 - x0) * i / (n - 1), base - h))
    pts.append((x1, base))
    s.poly(pts, Z_STONE_LO, OUTLINE, OUTLINE_W)
    rh = 46
    y = base - 4
    row = 0
    top = lambda x: base - max(heights[min(n - 1, int((x - x0) / (x1 - x0) * (n - 1) + 0.5))] - 8, 0)
    while y > base - max(heights):
        x = x0 + 4 - (row % 2) * 22
        while x < x1 - 4:
            w = r.uniform(38, 56)
            xa, xb = max(x, x0 + 4), min(x + w, x1 - 4)
            ya = max(y - rh + 6, top((xa + xb) / 2))
            if xb - xa > 12 and y - ya > 14:
                s.rect(xa + 2, ya, xb - xa - 4, y - ya - 2, Z_STONE, None, rx=5)
                s.rect(xa + 5, ya + 3, xb - xa - 12, 5, Z_STONE_HI, rx=2)
            x += w
        y -= rh
        row += 1
    s.poly(pts, None, OUTLINE, OUTLINE_W)


def gate_frame(s, r, broken=False):
    cx, base = s.w / 2.0, s.h - GATE_BASE * PPU
    s.ellipse(cx, base + 2, 230, 16, OUTLINE, op=0.35)
    # wall stubs either side
    ruined_stub(s, 6, 92, base, [360, 410, 470, 430, 380], r)
    ruined_stub(s, s.w - 92, s.w - 6, base, [420, 480, 440, 400, 330], r)
    # green glow leaking from behind the gate
    g = s.rad(cx, base - 260, 260, [(0, Z_GLOW, 0.45), (100, Z_GLOW, 0)])
    s.ellipse(cx, base - 260, 200, 300, g)
    return cx, base


def plank_gate(s, cx, base, r, broken=False):
    n = 6
    pw = 55
    x0 = cx - n * pw / 2
    for i in range(n):
        x = x0 + i * pw
        top = base - 560 - (i % 2) * 28 - (12 if i in (2, 3) else 0)
        if broken:
            top = base - [520, 300, 180, 250, 420, 560][i]
        pts = [(x + 3, base), (x + 3, top + 34), (x + pw / 2, top), (x + pw - 3, top + 34), (x + pw - 3, base)]
        if broken and i in (1, 2, 3):
            # splintered top
            pts = [(x + 3, base), (x + 3, top + 20), (x + 14, top), (x + 24, top + 26), (x + 36, top - 10),
                   (x + pw - 3, top + 30), (x + pw - 3, base)]
        s.poly(pts, Z_WOOD, OUTLINE, OUTLINE_W)
        s.line(x + 14, top + 40, x + 14, base - 10, Z_WOOD_HI, 6)
        s.line(x + pw - 12, top + 46, x + pw - 12, base - 10, Z_WOOD_LO, 5)
        # knots and scratches
        ky = base - r.uniform(120, 400)
        if ky > top + 60:
            s.ellipse(x + pw * 0.55, ky, 6, 10, Z_WOOD_LO)
        if not (broken and i in (1, 2, 3)):
            # iron spike tip
            s.poly([(x + pw / 2 - 13, top + 28), (x + pw / 2, top - 22), (x + pw / 2 + 13, top + 28)], '#8d93a3', OUTLINE, OUTLINE_W * 0.8)
            s.line(x + pw / 2 - 4, top + 20, x + pw / 2, top - 12, '#b6bccb', 3)
    # iron bands with rivets, and a diagonal brace
    bands = [base - 480, base - 160] if not broken else [base - 160]
    for by in bands:
        s.rect(x0 - 10, by, n * pw + 20, 34, Z_IRON, OUTLINE, OUTLINE_W, rx=4)
        s.rect(x0 - 4, by + 5, n * pw + 8, 7, Z_IRON_HI, rx=3)
        for i in range(n + 1):
            s.circle(x0 + i * pw, by + 20, 6, '#9a9cab', OUTLINE, 3)
    if not broken:
        s.poly([(x0 + 10, base - 200), (x0 + 42, base - 200), (x0 + n * pw - 10, base - 440), (x0 + n * pw - 42, base - 440)],
               Z_WOOD_LO, OUTLINE, OUTLINE_W)
        # light of the cave leaking through the plank joints, and claw gouges in the wood
        for i in range(1, n):
            x = x0 + i * pw
            s.line(x, base - 420, x, base - 200, Z_GLOW, 4, op=0.55)
            s.line(x, base - 110, x, base - 20, Z_GLOW, 4, op=0.55)
        for k in range(3):
            d = 'M%s %sQ%s %s %s %s' % (f(cx - 80 + k * 22), f(base - 410), f(cx - 58 + k * 22), f(base - 360),
                                       f(cx - 50 + k * 22), f(base - 300))
            s.path(d, None, '#3a302a', 10)
            s.path(d, None, Z_WOOD_HI, 3)
        # chain and skull plate
        sx, sy = cx + 70, base - 330
        for k in range(4):
            s.ellipse(sx, base - 445 + k * 22, 7, 12, None, '#8d93a3', 5)
        skull(s, sx, sy, 46)
    else:
        # the fallen bits at the foot of the gate
        s.poly([(cx - 120, base - 6), (cx + 40, base - 52), (cx + 52, base - 30), (cx - 110, base + 10)], Z_WOOD, OUTLINE, OUTLINE_W)
        s.poly([(cx + 10, base - 4), (cx + 150, base - 30), (cx + 156, base - 8), (cx + 14, base + 12)], Z_WOOD_LO, OUTLINE, OUTLINE_W)


def skull(s, x, y, w):
    s.path('M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sL%s %sL%s %sZ' % (
        f(x - w * 0.5), f(y), f(x - w * 0.55), f(y - w * 0.8), f(x + w * 0.55), f(y - w * 0.8), f(x + w * 0.5), f(y),
        f(x + w * 0.45), f(y + w * 0.25), f(x + w * 0.3), f(y + w * 0.25), f(x + w * 0.28), f(y + w * 0.45),
        f(x - w * 0.28), f(y + w * 0.45), f(x - w * 0.3), f(y + w * 0.22)), '#d6cdb6', OUTLINE, OUTLINE_W * 0.8)
    s.ellipse(x - w * 0.2, y - w * 0.05, w * 0.13, w * 0.15, '#2b2233')
    s.ellipse(x + w * 0.2, y - w * 0.05, w * 0.13, w * 0.15, '#2b2233')
    s.circle(x - w * 0.2, y - w * 0.05, w * 0.05, Z_GLOW)
    s.circle(x + w * 0.2, y - w * 0.05, w * 0.05, Z_GLOW)
    s.poly([(x - w * 0.05, y + w * 0.18), (x, y + w * 0.08), (x + w * 0.05, y + w * 0.18)], '#2b2233')
    for k in (-1, 0, 1):
        s.line(x + k * w * 0.12, y + w * 0.3, x + k * w * 0.12, y + w * 0.43, '#2b2233', 3)


def gen_gate():
    r = rng('gate')
    s = Svg(GATE_W * PPU, GATE_H * PPU)
    cx, base = gate_frame(s, r)
    plank_gate(s, cx, base, r)
    emit('field/gate', s, pivot=(cx, base), note='the gate; pivot on the ground line under its middle', place=GATE_PLACE)
    r = rng('gate_broken')
    s = Svg(GATE_W * PPU, GATE_H * PPU)
    cx, base = gate_frame(s, r, True)
    plank_gate(s, cx, base, r, True)
    emit('field/gate_broken', s, pivot=(cx, base), note='the gate smashed (after it falls); same canvas and pivot as gate',
         place=GATE_PLACE)


ENEMY_L, ENEMY_R, ENEMY_H = 1.0, 2.2, 2.45
ENEMY_PLACE = (3.3, -1.06)


def gen_enemy():
    r = rng('enemy')
    s = Svg((ENEMY_L + ENEMY_R) * PPU, ENEMY_H * PPU)
    px, base = ENEMY_L * PPU, s.h - 0.04 * PPU
    U = lambda x: px + x * PPU
    V = lambda y: base - y * PPU
    # rock mass behind: a ruined fort built into a hill
    hill = [(U(-1.0), V(0)), (U(-1.0), V(1.05)), (U(-0.75), V(1.3)), (U(-0.45), V(1.62)), (U(-0.1), V(1.78)),
            (U(0.3), V(2.0)), (U(0.75), V(2.2)), (U(1.25), V(2.1)), (U(1.7), V(2.3)), (U(2.2), V(2.25)), (U(2.2), V(0))]
    s.path(smooth_d(hill[1:-1], False) + 'L%s %sL%s %sZ' % (f(hill[-1][0]), f(hill[-1][1]), f(hill[0][0]), f(hill[0][1])),
           Z_STONE_LO, OUTLINE, OUTLINE_W)
    # big boulders on the hill face
    boulders = [(-0.7, 0.6, 0.32), (-0.45, 1.2, 0.3), (-0.05, 1.55, 0.28), (1.6, 1.7, 0.4), (2.0, 1.1, 0.36),
                (1.85, 0.4, 0.34), (0.45, 1.8, 0.3), (1.1, 1.85, 0.3), (-0.85, 0.2, 0.22)]
    for bx, by, br in boulders:
        pts = blob_pts(U(bx), V(by), br * PPU, br * PPU * 0.8, 8, 0.18, r)
        s.smooth(pts, Z_STONE, OUTLINE, OUTLINE_W)
        s.path(smooth_d(pts[4:8], False), None, Z_STONE_HI, 10)
    # a ruined brick tower on top
    tx = U(0.25)
    tw = 0.55 * PPU
    tpts = [(tx - tw / 2, V(1.7)), (tx - tw / 2, V(2.25)), (tx - tw / 4, V(2.25)), (tx - tw / 4, V(2.17)),
            (tx, V(2.17)), (tx, V(2.3)), (tx + tw * 0.1, V(2.3)), (tx + tw * 0.3, V(2.05)), (tx + tw / 2, V(2.0)),
            (tx + tw / 2, V(1.7))]
    s.poly(tpts, Z_STONE, OUTLINE, OUTLINE_W)
    for i in range(5):
        y = V(1.75 + i * 0.09)
        s.line(tx - tw / 2 + 6, y, tx + tw / 2 - 6, y, Z_STONE_LO, 4)
    s.rect(tx - 20, V(2.12), 40, 70, '#1c1526', OUTLINE, OUTLINE_W * 0.8, rx=18)
    s.circle(tx, V(2.05), 9, Z_GLOW, op=0.9)
    # the cave mouth
    mx, mw = U(0.5), 1.3 * PPU
    mouth = [(mx - mw / 2, V(0)), (mx - mw / 2 + 10, V(0.75)), (mx - mw * 0.35, V(1.2)), (mx - mw * 0.1, V(1.48)),
             (mx + mw * 0.15, V(1.5)), (mx + mw * 0.38, V(1.28)), (mx + mw / 2, V(0.8)), (mx + mw / 2 + 8, V(0))]
    s.path(smooth_d(mouth, False) + 'Z', '#3a2c4a', OUTLINE, OUTLINE_W * 1.4)
    g = s.rad(mx, V(0.45), 0.95 * PPU, [(0, '#07050b'), (55, '#150f1f'), (100, '#3a2c4a')])
    inner = [(x + (mx - x) * 0.12, y + (V(0) - y) * 0.06) for x, y in mouth]
    s.path(smooth_d(inner, False) + 'Z', g)
    # green mist pooling at the threshold
    for i in range(7):
        ex = mx + r.uniform(-0.5, 0.5) * mw
        s.ellipse(ex, V(r.uniform(0.04, 0.2)), r.uniform(0.15, 0.3) * PPU, r.uniform(0.05, 0.09) * PPU, Z_GLOW,
                  op=r.uniform(0.12, 0.22))
    # eyes in the dark
    for ex, ey, k in [(-0.22, 0.75, 1.0), (0.12, 0.95, 0.8), (0.3, 0.55, 1.1), (-0.05, 0.42, 0.7), (0.22, 1.18, 0.6)]:
        for dx in (-9, 9):
            s.ellipse(mx + ex * PPU + dx * k * 1.6, V(ey), 7 * k, 5 * k, '#d8f27a', op=0.9)
    # arch stones around the mouth: a broken wall frames it
    arch = smooth_d(mouth, False)
    s.path(arch, None, Z_STONE_LO, 26)
    for i in range(1, len(mouth) - 1):
        x, y = mouth[i]
        s.smooth(blob_pts(x, y, 28, 22, 6, 0.2, r), Z_STONE, OUTLINE, OUTLINE_W * 0.8)
        s.ellipse(x - 6, y - 8, 12, 5, Z_STONE_HI)
    # roots hanging over the top
    for i in range(6):
        rx_ = mx + r.uniform(-0.35, 0.35) * mw
        ry_ = V(1.4 + r.uniform(-0.05, 0.08))
        pts = [(rx_, ry_), (rx_ + r.uniform(-10, 10), ry_ + 40), (rx_ + r.uniform(-16, 16), ry_ + r.uniform(70, 120))]
        s.smooth(pts, None, OUTLINE, 9, closed=False)
        s.smooth(pts, None, '#4e5a3a', 4, closed=False)
    # rubble at the foot
    for bx in (-0.85, -0.55, 1.35, 1.6, 2.0):
        pts = blob_pts(U(bx), V(0.05), 0.11 * PPU, 0.07 * PPU, 7, 0.2, r)
        s.smooth(pts, Z_STONE, OUTLINE, OUTLINE_W * 0.8)
    emit('field/enemy', s, pivot=(px, base),
         note='the zombies\' cave in a ruined hill, behind the gate; pivot on the ground line at its spawn point; '
              'cave mouth centre at +0.5, 1.3 wide', place=ENEMY_PLACE)


def gen_hpbars():
    for name, fill, hi, lo, studs in [('househp', '#66c75a', '#9be58a', '#3f8f3a', False),
                                      ('enemyhpbar', '#d9483b', '#f07a62', '#9a2d28', True)]:
        s = Svg(400, 56)
        s.rect(3, 3, 394, 50, '#23283a', OUTLINE, OUTLINE_W, rx=16)
        s.rect(10, 8, 380, 6, '#3a4260', rx=3)
        s.rect(12, 12, 376, 32, '#0f121c', None, rx=10)
        if studs:
            for x in (4, 396):
                s.circle(x, 28, 10, '#8d93a3', OUTLINE, 4)
        emit('field/%s_frame' % name, s, note='bar frame; the trough for the fill is x 12..388, y 12..44 px', ui=True)
        s = Svg(376, 32)
        s.rect(0, 0, 376, 32, fill, None, rx=10)
        s.rect(6, 4, 364, 8, hi, rx=4)
        s.rect(4, 24, 368, 6, lo, rx=3)
        emit('field/%s_fill' % name, s, note='bar fill, the trough\'s size; fill it horizontally from the left', ui=True)


def gen_field():
    gen_bg()
    gen_ground()
    gen_soil()
    gen_house()
    house_debris()
    gen_gate()
    gen_enemy()
    gen_hpbars()


# ----------------------------------------------------------------------------------------------
# Projectiles
# ----------------------------------------------------------------------------------------------

def gen_projectiles():
    # the hero's grenade: olive, grooved, with a grey fuse head, lever and a gold pin ring
    s = Svg(80, 88)
    cx, cy = 40, 52
    s.ellipse(cx, cy, 27, 31, '#5d7a3a', OUTLINE, OUTLINE_W)
    for dx in (-10, 10):
        s.path('M%s %sQ%s %s %s %s' % (f(cx + dx), f(cy - 28), f(cx + dx * 1.6), f(cy), f(cx + dx), f(cy + 28)), None, '#465e2b', 4)
    s.line(cx - 25, cy, cx + 25, cy, '#465e2b', 4)
    s.ellipse(cx - 10, cy - 12, 8, 11, '#7f9d52')
    s.rect(cx - 12, cy - 42, 24, 16, '#8d93a3', OUTLINE, OUTLINE_W * 0.8, rx=4)
    s.path('M%s %sQ%s %s %s %s' % (f(cx + 10), f(cy - 40), f(cx + 26), f(cy - 40), f(cx + 24), f(cy - 12)), None, OUTLINE, 10)
    s.path('M%s %sQ%s %s %s %s' % (f(cx + 10), f(cy - 40), f(cx + 26), f(cy - 40), f(cx + 24), f(cy - 12)), None, '#b6bccb', 4)
    s.circle(cx - 16, cy - 40, 8, None, OUTLINE, 7)
    s.circle(cx - 16, cy - 40, 8, None, '#f2c14e', 3)
    emit('projectiles/bomb', s, note='the hero\'s grenade, about 0.15 units across; pivot at the body\'s centre',
         pivot=(cx, cy))

    # the thrower's stone
    s = Svg(64, 56)
    pts = [(10, 30), (16, 14), (34, 7), (52, 13), (57, 31), (48, 46), (28, 50), (13, 44)]
    s.poly(pts, '#8a8176', OUTLINE, OUTLINE_W)
    s.poly([(16, 14), (34, 7), (52, 13), (40, 24), (22, 24)], '#a8a094')
    s.poly([(57, 31), (48, 46), (28, 50), (36, 38), (50, 30)], '#6e665c')
    s.poly(pts, None, OUTLINE, OUTLINE_W)
    s.line(22, 24, 40, 24, '#6e665c', 3)
    s.circle(24, 36, 3, '#6e665c')
    emit('projectiles/stone', s, note='the zombie thrower\'s stone, about 0.13 units; pivot at its centre')

    # the plane's bomb: nose down, tilted a little towards +x (mirror it with the flight direction)
    s = Svg(84, 150)
    s.open('rotate(-14 42 75)')
    body = 'M42 142C24 134 20 104 22 80C24 58 30 44 42 40C54 44 60 58 62 80C64 104 60 134 42 142Z'
    s.path(body, '#5c6650', OUTLINE, OUTLINE_W)
    s.path('M30 64C30 54 34 48 40 46', None, '#79856a', 6)
    s.path('M24 104C34 110 50 110 60 104L61 114C50 120 34 120 23 114Z', '#e0643a', OUTLINE, OUTLINE_W * 0.6)
    s.poly([(34, 44), (22, 10), (40, 24), (42, 40)], '#4b5443', OUTLINE, OUTLINE_W * 0.8)
    s.poly([(50, 44), (62, 10), (44, 24), (42, 40)], '#4b5443', OUTLINE, OUTLINE_W * 0.8)
    s.rect(38, 8, 8, 36, '#4b5443', OUTLINE, OUTLINE_W * 0.7)
    s.rect(20, 6, 44, 10, '#6f7a62', OUTLINE, OUTLINE_W * 0.7, rx=4)
    s.close()
    emit('projectiles/airbomb', s, note='the plane\'s finned bomb, nose down, 0.42 units tall; pivot at its centre')

    tankfire_frames()


def fire_union(s, circles, col, outline=True, op=None):
    d = circles_d(circles)
    if op is not None and op < 1:
        # translucent: one fill (overlaps fill once) and the outer edge stroked on top
        s.path(d, col, None, 0, op)
        if outline:
            s.path(union_outline_d(circles), None, OUTLINE, OUTLINE_W, op)
    elif outline:
        s.outlined(d, col, OUTLINE_W)
    else:
        s.path(d, col)


def puffs(r, cx, cy, rx, ry, n, rmin, rmax):
    out = []
    for i in range(n):
        a = r.uniform(0, 2 * math.pi)
        k = math.sqrt(r.uniform(0, 1))
        out.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k, r.uniform(rmin, rmax)))
    return out


def sparks(s, cx, cy, r0, r1, n, r, col='#ffe27a', w=7):
    for i in range(n):
        a = r.uniform(0, 2 * math.pi)
        ra, rb = r0 * r.uniform(0.9, 1.1), r1 * r.uniform(0.8, 1.1)
        s.line(cx + math.cos(a) * ra, cy - math.sin(a) * ra * 0.9, cx + math.cos(a) * rb, cy - math.sin(a) * rb * 0.9, col, w)


SMOKE, SMOKE_HI, SMOKE_LO = '#6c6168', '#877c82', '#54494f'
FIRE_O, FIRE_Y, FIRE_W = '#f07f2c', '#ffc94a', '#fff3c4'


def blast(s, cx, cy, R, stage, r, tall=1.0):
    """One look of a blast: 0 flash, 1 fireball, 2 fireball turning to smoke, 3 smoke, 4 fading smoke."""
    if stage == 0:
        s.circle(cx, cy, R * 1.05, '#fff6d8', op=0.22)
        s.circle(cx, cy, R * 0.8, '#fff6d8', op=0.25)
        s.path(star_d(cx, cy, R * 0.9, R * 0.42, 9, -math.pi / 2 + 0.2), FIRE_O, OUTLINE, OUTLINE_W)
        s.path(star_d(cx, cy, R * 0.62, R * 0.32, 9, -math.pi / 2 + 0.5), FIRE_Y)
        s.circle(cx, cy, R * 0.28, FIRE_W)
        sparks(s, cx, cy, R * 0.95, R * 1.15, 8, r, FIRE_W, 6)
        return
    if stage == 1:
        c = puffs(r, cx, cy - R * 0.1 * tall, R * 0.5, R * 0.45 * tall, 11, R * 0.25, R * 0.4)
        fire_union(s, c, FIRE_O)
        fire_union(s, [(x + (cx - x) * 0.25, y + (cy - y) * 0.2 + 4, rr * 0.72) for x, y, rr in c], FIRE_Y, False)
        s.circle(cx, cy, R * 0.26, FIRE_W)
        for x, y, rr in c[:4]:
            s.circle(x - rr * 0.2, y - rr * 0.25, rr * 0.22, '#ffe9a0', op=0.8)
        sparks(s, cx, cy, R * 0.9, R * 1.12, 7, r, FIRE_Y, 6)
        return
    if stage == 2:
        sm = puffs(r, cx, cy - R * 0.35 * tall, R * 0.55, R * 0.4 * tall, 10, R * 0.22, R * 0.36)
        fire_union(s, sm, SMOKE)
        for x, y, rr in sm[:6]:
            s.circle(x - rr * 0.25, y - rr * 0.3, rr * 0.45, SMOKE_HI)
        c = puffs(r, cx, cy, R * 0.35, R * 0.3, 7, R * 0.2, R * 0.3)
        fire_union(s, c, FIRE_O)
        fire_union(s, [(x, y + 3, rr * 0.6) for x, y, rr in c], FIRE_Y, False)
        s.circle(cx, cy + R * 0.05, R * 0.12, FIRE_W)
        return
    if stage == 3:
        sm = puffs(r, cx, cy - R * 0.4 * tall, R * 0.78, R * 0.38 * tall, 12, R * 0.2, R * 0.32)
        fire_union(s, sm, SMOKE)
        for x, y, rr in sm:
            s.circle(x - rr * 0.25, y - rr * 0.3, rr * 0.45, SMOKE_HI)
            s.circle(x + rr * 0.3, y + rr * 0.35, rr * 0.3, SMOKE_LO)
        for i in range(4):
            x, y, rr = sm[i]
            s.circle(x, y + rr * 0.3, rr * 0.18, FIRE_O, op=0.85)
        return
    sm = puffs(r, cx, cy - R * 0.75 * tall, R * 0.75, R * 0.5 * tall, 9, R * 0.14, R * 0.28)
    fire_union(s, sm, SMOKE_HI, op=0.6)
    for x, y, rr in sm:
        s.circle(x - rr * 0.2, y - rr * 0.3, rr * 0.4, '#a49aa0', op=0.5)


def tankfire_frames():
    W, H = 440, 660
    cx, base = W / 2, H - 20
    looks = []
    for k in range(5):
        s = Svg(W, H)
        r = rng('tankfire%d' % k)
        if k == 0:
            s.ellipse(cx, base - 10, 170, 40, FIRE_Y, op=0.5)
            s.path('M%s %sL%s %sL%s %sZ' % (f(cx - 50), f(base), f(cx), f(base - 560), f(cx + 50), f(base)), FIRE_O, OUTLINE, OUTLINE_W)
            s.path('M%s %sL%s %sL%s %sZ' % (f(cx - 26), f(base - 6), f(cx), f(base - 470), f(cx + 26), f(base - 6)), FIRE_Y)
            blast(s, cx, base - 70, 120, 0, r)
        else:
            # the blast column rises: fire at the foot, stacked puffs up to its top
            stage = k
            for j, (hy, R) in enumerate([(70, 150), (230, 120), (390, 105), (520, 95)]):
                if k >= 3 and j == 0:
                    continue
                st = min(4, stage + (1 if j >= 2 else 0)) if j > 0 else stage
                blast(s, cx + r.uniform(-14, 14), base - hy, R, st, r, 0.9)
            if k <= 2:
                blast(s, cx, base - 70, 150, k, r)
            # ground ring of dust
            fire_union(s, [(cx + dx, base - 14 - abs(dx) * 0.05, 34 - abs(dx) * 0.08) for dx in range(-170, 171, 34)],
                       '#b49a78', op=1 if k < 4 else 0.5)
        looks.append(s)
        emit('projectiles/tankfire_%d' % k, s, pivot=(cx, base),
             note='blast column frame %d (tank shot and air-bomb blast); pivot on the ground under it' % k)
    s1 = Svg(W, H)
    s1.defs, s1.parts = list(looks[1].defs), list(looks[1].parts)
    emit('projectiles/tankfire', s1, pivot=(cx, base), note='the blast column\'s still look (= tankfire_1)')


# ----------------------------------------------------------------------------------------------
# Effects
# ----------------------------------------------------------------------------------------------

DUST, DUST_HI, DUST_LO = '#b59d7c', '#cbb797', '#96805f'


def dust_cloud(s, cx, base, spread, height, n, rmin, rmax, r, op=None, col=DUST):
    c = []
    for i in range(n):
        t = (i + 0.5) / n * 2 - 1
        x = cx + t * spread + r.uniform(-8, 8)
        rr = r.uniform(rmin, rmax) * (1 - 0.35 * abs(t))
        y = base - rr * 0.8 - (1 - abs(t)) * height * r.uniform(0.6, 1.0)
        c.append((x, y, rr))
    fire_union(s, c, col, op=op)
    for x, y, rr in c:
        s.circle(x - rr * 0.22, y - rr * 0.3, rr * 0.42, lighter(col, 0.18), op=op)
    return c


def gen_explode():
    """The grenade blast: five frames."""
    for k in range(5):
        s = Svg(340, 340)
        r = rng('explode%d' % k)
        cx, cy = 170, 230
        blast(s, cx, cy, 120, k, r)
        if k in (1, 2):
            dust_cloud(s, cx, 318, 110, 10, 7, 22, 30, r, 0.85)
        emit('effects/explode_%d' % k, s, pivot=(cx, 310),
             note='grenade blast frame %d, 0.94 units; pivot at the burst point on the ground' % k)


def gen_dust():
    """The dust puff where a thrown stone lands: four frames."""
    for k in range(4):
        s = Svg(260, 170)
        r = rng('dust%d' % k)
        cx, base = 130, 160
        spread = [40, 80, 105, 118][k]
        op = [1, 0.95, 0.75, 0.45][k]
        dust_cloud(s, cx, base, spread, [16, 36, 50, 58][k], [5, 7, 8, 7][k], [18, 22, 24, 20][k], [26, 30, 30, 26][k], r, op)
        if k < 2:
            for i in range(5):
                a = math.radians(r.uniform(30, 150))
                d = [36, 70][k] * r.uniform(0.8, 1.2)
                s.circle(cx + math.cos(a) * d, base - 20 - math.sin(a) * d, 5, '#8a7a66', OUTLINE, 3)
        emit('effects/dust_%d' % k, s, pivot=(cx, base), note='dust puff frame %d, 0.72 units wide; pivot at its foot' % k)


def gen_groundattack():
    """The giant's club strike on the ground: four frames."""
    for k in range(4):
        s = Svg(540, 240)
        r = rng('groundattack%d' % k)
        cx, base = 270, 200
        if k == 0:
            s.ellipse(cx, base, 120, 22, '#fff0c0', op=0.6)
            s.path(star_d(cx, base - 30, 90, 36, 7, -math.pi / 2), '#ffe08a', OUTLINE, OUTLINE_W)
            s.circle(cx, base - 30, 28, '#fffaf0')
        # the shock ring flattened on the ground
        if k in (1, 2):
            rx = [170, 240][k - 1]
            s.ellipse(cx, base, rx, rx * 0.16, None, OUTLINE, 18, op=0.8)
            s.ellipse(cx, base, rx, rx * 0.16, None, '#fff0c0', 9)
        # cracks in the ground
        if k < 3:
            for sx in (-1, 1):
                pts = [(cx, base)]
                x, y = cx, base
                for j in range(4):
                    x += sx * r.uniform(30, 48)
                    y += r.uniform(-5, 8)
                    pts.append((x, y))
                s.poly(pts, None, OUTLINE, 9, closed=False)
                s.poly(pts, None, '#2b1c14', 4, closed=False)
        # walls of dust thrown up both sides, then settling
        if k >= 1:
            for sx in (-1, 1):
                dx = [0, 110, 170, 200][k]
                op = [1, 1, 0.85, 0.5][k]
                dust_cloud(s, cx + sx * dx, base + 4, [0, 60, 75, 80][k], [0, 60, 50, 30][k], 6, 24, 34, r, op)
        # rock chips
        if k < 3:
            for i in range(7):
                a = math.radians(r.uniform(35, 145))
                d = [40, 110, 150][k] * r.uniform(0.7, 1.2)
                x = cx + math.cos(a) * d * 1.3
                y = base - 20 - math.sin(a) * d
                pts = blob_pts(x, y, 11, 8, 5, 0.3, r)
                s.poly(pts, '#8a8176', OUTLINE, 4)
        emit('effects/groundattack_%d' % k, s, pivot=(cx, base),
             note='the giant\'s ground strike frame %d, 1.5 units wide; pivot at the impact point' % k)


def gen_disappear():
    """The ghost's vanishing puff: four frames."""
    for k in range(4):
        s = Svg(280, 320)
        r = rng('disappear%d' % k)
        cx, base = 140, 300
        cy = base - 120 - k * 14
        op = [1, 0.85, 0.65, 0.4][k]
        if k < 3:
            R = [55, 90, 110][k]
            n = [7, 10, 11][k]
            c = []
            for i in range(n):
                a = 2 * math.pi * i / n + k
                rr = R * (0.42 if k == 0 else 0.3)
                d = R * (0.4 if k == 0 else 0.85)
                c.append((cx + math.cos(a) * d, cy + math.sin(a) * d * 0.9, rr * r.uniform(0.8, 1.1)))
            if k == 0:
                c.append((cx, cy, R * 0.55))
            s.path(circles_d(c), '#dfe9f3', None, 0, op)
            s.path(union_outline_d(c), None, '#7d8fb0', OUTLINE_W, op)
            for x, y, rr in c:
                s.circle(x - rr * 0.25, y - rr * 0.3, rr * 0.4, '#ffffff', op=0.8 * op)
        # wisps curling upwards
        for i in range(3):
            x0 = cx + (i - 1) * 50
            y0 = cy - 20
            ln = 50 + k * 18
            d = 'M%s %sC%s %s %s %s %s %s' % (f(x0), f(y0), f(x0 + 30), f(y0 - ln * 0.4), f(x0 - 30), f(y0 - ln * 0.7),
                                             f(x0 + 8), f(y0 - ln))
            s.path(d, None, '#c8d8ea', 8, op)
        # sparkles
        for i in range(4 + k):
            a = r.uniform(0, 2 * math.pi)
            d = r.uniform(60, 120) * (0.6 + k * 0.2)
            x = cx + math.cos(a) * d
            y = cy + math.sin(a) * d * 0.8
            s.path(star_d(x, y, 14, 4, 4), '#ffffff', op=min(1, op + 0.3))
        emit('effects/disappear_%d' % k, s, pivot=(cx, base),
             note='ghost vanishing frame %d; pivot at the ghost\'s feet' % k)


def gen_housedestroy():
    """The house's collapse burst: five frames."""
    for k in range(5):
        s = Svg(820, 740)
        r = rng('housedestroy%d' % k)
        cx, base = 410, 720
        if k == 0:
            blast(s, cx, base - 300, 300, 0, r)
            blast(s, cx, base - 260, 220, 1, r)
        else:
            # smoke plume growing from the rubble, dust rolling out along the ground
            rows = [(base - 520, 150), (base - 380, 200), (base - 230, 230)]
            for j, (y, R) in enumerate(rows):
                st = min(4, k + (1 if j == 0 else 0) + (1 if k >= 3 else 0))
                if k == 1 and j == 0:
                    continue
                blast(s, cx + r.uniform(-20, 20), y + (k - 1) * -20, R, max(2, st), r, 0.9)
            if k <= 2:
                blast(s, cx, base - 180, 200, k, r)
            spread = [0, 300, 360, 390, 400][k]
            op = [1, 1, 0.95, 0.8, 0.5][k]
            dust_cloud(s, cx, base, spread, [0, 80, 110, 120, 100][k], 11, 44, 64, r, op)
            # splinters and stones in the air
            if k <= 3:
                for i in range(9):
                    a = math.radians(r.uniform(20, 160))
                    d = [0, 240, 330, 380][k] * r.uniform(0.6, 1.1)
                    x = cx + math.cos(a) * d
                    y = base - 200 - math.sin(a) * d * 0.9 + k * 30
                    if r.random() < 0.5:
                        ang = r.uniform(0, 180)
                        pts = rot_pts([(x - 22, y - 6), (x + 22, y - 6), (x + 22, y + 6), (x - 22, y + 6)], x, y, ang)
                        s.poly(pts, TIMBER, OUTLINE, 4)
                    else:
                        s.poly(blob_pts(x, y, 14, 11, 6, 0.3, r), STONE, OUTLINE, 4)
        emit('effects/housedestroy_%d' % k, s, pivot=(cx, base),
             note='house collapse burst frame %d, 2.3 units wide; pivot at the house\'s pivot' % k,
             place=HOUSE_PLACE)


def gen_effects():
    gen_explode()
    gen_dust()
    gen_groundattack()
    gen_disappear()
    gen_housedestroy()


# ----------------------------------------------------------------------------------------------
# Strikes: aeroplane, tank, wind
# ----------------------------------------------------------------------------------------------

PLANE_W, PLANE_H = 540, 250
PLANE_HUB = (478, 128)            # propeller hub in the plane's pixels
PLANE_PROP = (round((PLANE_HUB[0] - PLANE_W / 2) / PPU, 3), round((PLANE_H / 2 - PLANE_HUB[1]) / PPU, 3))
P_RED, P_RED_HI, P_RED_LO, P_CREAM = '#d9513b', '#ee7a5c', '#a73a2b', '#f2e2b8'


def draw_plane(s):
    # lower wing (under the body) and the landing gear
    s.path('M250 176C270 164 400 162 430 172C434 180 420 186 400 186L260 186C248 186 244 182 250 176Z', P_RED_LO, OUTLINE, OUTLINE_W)
    s.line(330, 180, 314, 222, OUTLINE, 12)
    s.line(330, 180, 314, 222, '#6f7380', 5)
    s.line(362, 180, 314, 222, OUTLINE, 10)
    s.line(362, 180, 314, 222, '#6f7380', 4)
    s.circle(314, 224, 20, '#3d3b45', OUTLINE, OUTLINE_W)
    s.circle(314, 224, 8, '#8d93a3')
    # tail fin and stabiliser
    s.path('M64 112C58 80 62 52 78 40C92 36 100 48 104 70L118 112Z', P_RED, OUTLINE, OUTLINE_W)
    s.path('M74 100C72 78 74 60 82 52', None, P_RED_HI, 6)
    s.path('M70 62L100 62', None, '#f2c14e', 10)
    s.path('M30 124C40 112 90 110 124 116C128 124 120 130 100 132L40 134C30 134 26 130 30 124Z', P_RED_LO, OUTLINE, OUTLINE_W)
    # cockpit and pilot (behind the upper wing), then the fuselage over the pilot's seat
    s.path('M176 96C180 74 200 64 220 66C234 68 240 78 242 92Z', '#3d3b45', OUTLINE, OUTLINE_W)
    s.circle(210, 64, 21, '#f0c090', OUTLINE, OUTLINE_W)
    s.path('M189 60C191 38 229 36 233 58C227 52 199 50 189 60Z', '#7a4a2a', OUTLINE, OUTLINE_W * 0.8)
    s.rect(203, 52, 32, 13, '#f2c14e', OUTLINE, OUTLINE_W * 0.6, rx=6)
    s.circle(227, 58, 5, '#9fd4f0')
    s.path('M192 78C170 82 150 74 132 86C152 90 172 90 194 88Z', P_CREAM, OUTLINE, OUTLINE_W * 0.6)
    body = ('M60 120C60 104 110 94 180 90C260 84 360 80 420 90C452 96 468 110 470 128C468 146 452 160 420 164'
            'C360 172 260 170 180 160C110 150 60 140 60 120Z')
    s.path(body, P_RED, OUTLINE, OUTLINE_W)
    s.path('M120 104C200 94 330 90 410 98', None, P_RED_HI, 10)
    s.path('M110 148C200 160 330 164 410 156', None, P_RED_LO, 10)
    # cream band behind the cockpit
    s.path('M134 96C140 114 140 140 134 156L160 160C166 140 166 114 160 92Z', P_CREAM, OUTLINE, OUTLINE_W * 0.7)
    s.path('M246 90L258 62L266 64L258 92Z', '#bfe3f5', OUTLINE, OUTLINE_W * 0.6)
    # engine cowling and exhaust
    s.path('M420 90C452 96 468 110 470 128C468 146 452 160 420 164C428 140 428 112 420 90Z', '#4b4c59', OUTLINE, OUTLINE_W)
    s.path('M432 100C446 108 452 118 454 128', None, '#6a6c7b', 6)
    for y in (112, 128, 144):
        s.rect(396, y - 4, 20, 8, '#2b2233', rx=3)
    # upper wing with struts down to the lower wing
    for x in (286, 404):
        s.line(x, 60, x - 6, 176, OUTLINE, 12)
        s.line(x, 60, x - 6, 176, '#7a4a2a', 5)
    wing = 'M250 56C270 40 420 36 452 48C458 58 444 66 420 66L270 66C252 66 244 62 250 56Z'
    s.path(wing, P_RED, OUTLINE, OUTLINE_W)
    s.path('M270 50C330 42 400 42 440 48', None, P_RED_HI, 6)
    s.path('M336 40C340 50 340 58 336 66L356 66C360 58 360 50 356 40Z', P_CREAM, None)
    s.path(wing, None, OUTLINE, OUTLINE_W)
    # spinner
    s.path('M468 112C484 114 494 122 494 128C494 134 484 142 468 144Z', '#f2c14e', OUTLINE, OUTLINE_W)
    s.circle(PLANE_HUB[0] + 4, PLANE_HUB[1] - 6, 4, '#f8d77e')


def gen_plane():
    s = Svg(PLANE_W, PLANE_H)
    draw_plane(s)
    emit('strikes/plane', s, note='biplane facing +x, 1.5 units long; pivot at the canvas centre; propeller hub at '
                                  '(%+.3f, %+.3f) from it' % PLANE_PROP)
    for k in range(3):
        s = Svg(52, 210)
        cx, cy = 26, 105
        if k > 0:
            s.ellipse(cx, cy, 12, 96, '#d8dde8', op=0.35 if k == 1 else 0.45)
        ln = [92, 54, 18][k]
        for sgn in (-1, 1):
            tip = cy + sgn * ln
            s.path('M%s %sQ%s %s %s %sQ%s %s %s %sZ' % (f(cx - 6), f(cy), f(cx - 14), f((cy + tip) / 2), f(cx), f(tip),
                                                       f(cx + 12), f((cy + tip) / 2), f(cx + 6), f(cy)), '#6a4a32', OUTLINE, OUTLINE_W * 0.8)
            if ln > 30:
                s.path('M%s %sL%s %s' % (f(cx), f(tip - sgn * 4), f(cx), f(tip - sgn * 16)), None, '#f2c14e', 8)
        s.circle(cx, cy, 9, '#f2c14e', OUTLINE, OUTLINE_W * 0.6)
        emit('strikes/plane_prop_%d' % k, s, note='propeller frame %d (cycle 0-1-2-1 to spin); pivot at the hub' % k)


TANK_W, TANK_H = 580, 330
TANK_PIVOT = (240, 318)           # under the treads' middle
TANK_HINGE = (318, 122)
TANK_MUZZLE_PX = (566, 122)
TANK_MUZZLE = (round((TANK_MUZZLE_PX[0] - TANK_PIVOT[0]) / PPU, 3), round((TANK_PIVOT[1] - TANK_MUZZLE_PX[1]) / PPU, 3))
T_OL, T_OL_HI, T_OL_LO = '#7f8b3c', '#9ba84e', '#626d2c'


def tank_treads(s, k):
    x0, x1, y0, y1 = 44, 436, 226, 316
    s.rect(x0, y0, x1 - x0, y1 - y0, '#3d3b45', OUTLINE, OUTLINE_W, rx=44)
    # tread links along the loop
    step = 24
    off = (step / 2) * k
    x = x0 + 40 + off
    while x < x1 - 40:
        s.rect(x - 7, y1 - 10, 14, 12, '#5b5964', OUTLINE, 3, rx=2)
        s.rect(x - 7 - step / 2 + step, y0 - 2, 14, 10, '#5b5964', OUTLINE, 3, rx=2)
        x += step
    s.rect(x0 + 10, y0 + 12, x1 - x0 - 20, y1 - y0 - 24, '#2f2d36', None, rx=34)
    # road wheels, drive sprocket (front) and idler (back)
    for i, wx in enumerate([92, 160, 228, 296, 364]):
        s.circle(wx, 282, 28, '#6c6a74', OUTLINE, OUTLINE_W)
        s.circle(wx, 282, 16, '#8d8b95')
        a = math.radians(45 * k + i * 10)
        for j in range(3):
            aa = a + j * 2 * math.pi / 3
            s.circle(wx + math.cos(aa) * 9, 282 + math.sin(aa) * 9, 3, '#4b4950')
    for wx in (70, 410):
        s.circle(wx, 250, 22, '#5b5964', OUTLINE, OUTLINE_W * 0.8)
        s.path(star_d(wx, 250, 16, 9, 6, math.radians(30 * k)), '#8d8b95')


def tank_hull(s):
    hull = [(30, 232), (50, 170), (120, 152), (400, 152), (452, 176), (470, 232)]
    s.poly(hull, T_OL, OUTLINE, OUTLINE_W)
    s.poly([(56, 176), (124, 160), (396, 160), (440, 180)], None, T_OL_HI, 8, closed=False)
    s.rect(24, 222, 456, 22, T_OL_LO, OUTLINE, OUTLINE_W, rx=8)
    for x in range(60, 460, 48):
        s.circle(x, 233, 4, '#4b5222')
    # roundel: gold ring with a red-orange heart
    s.circle(196, 194, 26, '#f2c14e', OUTLINE, OUTLINE_W * 0.8)
    s.circle(196, 194, 14, '#e0553a')
    # tool box, exhaust and a headlight
    s.rect(290, 176, 80, 34, T_OL_LO, OUTLINE, OUTLINE_W * 0.8, rx=4)
    s.line(300, 193, 360, 193, '#4b5222', 4)
    s.rect(60, 140, 26, 20, '#4b4c59', OUTLINE, OUTLINE_W * 0.7, rx=3)
    s.circle(444, 184, 11, '#ffe9a0', OUTLINE, OUTLINE_W * 0.7)


def tank_turret(s):
    t = 'M150 156C150 108 190 82 250 80C300 80 330 100 334 128L330 156Z'
    s.path(t, T_OL, OUTLINE, OUTLINE_W)
    s.path('M170 130C176 104 206 92 248 90', None, T_OL_HI, 10)
    s.rect(146, 148, 192, 14, T_OL_LO, OUTLINE, OUTLINE_W * 0.7, rx=5)
    # hatch with a periscope, side stripe
    s.path('M206 84C206 66 222 58 240 58C258 58 270 66 270 82Z', T_OL_LO, OUTLINE, OUTLINE_W * 0.8)
    s.rect(250, 42, 14, 22, '#4b4c59', OUTLINE, OUTLINE_W * 0.6, rx=3)
    s.rect(150, 118, 180, 10, '#f2c14e', rx=4)
    s.path(t, None, OUTLINE, OUTLINE_W)
    s.circle(310, 122, 18, T_OL_LO, OUTLINE, OUTLINE_W * 0.8)


def tank_barrel(s):
    hx, hy = TANK_HINGE
    s.rect(hx, hy - 12, 220, 24, '#5d6530', OUTLINE, OUTLINE_W, rx=4)
    s.rect(hx + 6, hy - 8, 206, 6, T_OL_HI, rx=3)
    s.rect(hx + 210, hy - 18, 38, 36, '#4b4c59', OUTLINE, OUTLINE_W, rx=5)
    s.rect(hx + 216, hy - 12, 26, 6, '#6a6c7b', rx=3)


def gen_tank():
    for k in range(2):
        s = Svg(TANK_W, TANK_H)
        tank_treads(s, k)
        emit('strikes/tank_treads_%d' % k, s, pivot=TANK_PIVOT,
             note='treads and wheels, frame %d (alternate while driving); shared tank canvas' % k)
    for name, fn, note in [('tank_hull', tank_hull, 'hull; shared tank canvas'),
                           ('tank_turret', tank_turret, 'turret; shared tank canvas, drawn over the barrel\'s root'),
                           ('tank_barrel', tank_barrel, 'gun barrel; shared tank canvas; hinge at (%+.3f, %+.3f) from '
                            'the pivot' % ((TANK_HINGE[0] - TANK_PIVOT[0]) / PPU, (TANK_PIVOT[1] - TANK_HINGE[1]) / PPU))]:
        s = Svg(TANK_W, TANK_H)
        fn(s)
        emit('strikes/' + name, s, pivot=TANK_PIVOT, note=note)
    # muzzle flash and muzzle smoke, both anchored at the muzzle
    s = Svg(210, 150)
    mx, my = 8, 75
    s.path('M%s %sL%s %sL%s %sL%s %sL%s %sL%s %sL%s %sZ' % (
        f(mx), f(my - 30), f(mx + 90), f(my - 62), f(mx + 110), f(my - 18), f(mx + 200), f(my), f(mx + 110), f(my + 18),
        f(mx + 90), f(my + 62), f(mx), f(my + 30)), FIRE_O, OUTLINE, OUTLINE_W)
    s.path('M%s %sL%s %sL%s %sL%s %sL%s %sZ' % (f(mx + 4), f(my - 18), f(mx + 80), f(my - 34), f(mx + 150), f(my),
                                               f(mx + 80), f(my + 34), f(mx + 4), f(my + 18)), FIRE_Y)
    s.ellipse(mx + 40, my, 36, 14, FIRE_W)
    emit('strikes/tank_flash', s, pivot=(mx, my), note='muzzle flash; pivot at the muzzle: place it at (%+.3f, %+.3f) '
                                                       'from the tank pivot' % TANK_MUZZLE)
    for k in range(4):
        s = Svg(300, 220)
        r = rng('tanksmoke%d' % k)
        mx, my = 8, 140
        if k == 0:
            s.path(star_d(mx + 50, my, 46, 20, 6, 0), FIRE_Y, OUTLINE, OUTLINE_W * 0.8)
        n = [3, 6, 7, 6][k]
        c = []
        for i in range(n):
            t = (i + 1) / n
            d = [60, 130, 190, 230][k] * t
            c.append((mx + 20 + d, my - d * 0.35 - r.uniform(0, 16) - k * 10, [18, 26, 32, 30][k] * (0.6 + 0.4 * t)))
        op = [1, 1, 0.85, 0.5][k]
        fire_union(s, c, '#a59ca4', op=op)
        for x, y, rr in c:
            s.circle(x - rr * 0.25, y - rr * 0.3, rr * 0.4, '#c7c0c6', op=op)
        emit('strikes/tanksmoke_%d' % k, s, pivot=(mx, my),
             note='muzzle smoke frame %d (the "fire" trigger plays 0-3); pivot at the muzzle' % k)


def gen_wind():
    for k in range(3):
        s = Svg(600, 360)
        r = rng('wind%d' % k)
        base = 350
        ph = k * 0.33
        # long streaks blowing towards -x, each ending in a curl at its left end
        for i, (y, ln, w) in enumerate([(90, 440, 14), (170, 500, 18), (250, 420, 14), (310, 300, 10), (130, 260, 8)]):
            x1 = 560 - ((ph * 120 + i * 37) % 90)
            x0 = x1 - ln
            y0 = y + 14 * math.sin(ph * 6 + i)
            cr = 22 + w
            d = 'M%s %sC%s %s %s %s %s %s' % (f(x1), f(y0 + 6), f(x1 - ln * 0.35), f(y0 - 22), f(x0 + ln * 0.3), f(y0 + 26),
                                             f(x0 + cr), f(y0))
            # the curl: a spiral that starts heading left and winds inwards
            ex, ey = x0 + cr, y0
            ccx, ccy = ex, ey - cr
            turn = math.radians(330 + 40 * k)
            pts = []
            for j in range(1, 19):
                t = j / 18
                a = math.pi / 2 + turn * t
                rr = cr * (1 - 0.6 * t)
                pts.append((ccx + math.cos(a) * rr, ccy + math.sin(a) * rr))
            d += ''.join('L%s %s' % (f(x), f(y)) for x, y in pts)
            s.path(d, None, '#ffffff', w + 10, op=0.25)
            s.path(d, None, '#eef4ff', w, op=0.6)
        # leaves and grit carried along
        for i in range(6):
            x = r.uniform(60, 560)
            y = r.uniform(60, 320)
            a = r.uniform(0, 180) + k * 40
            pts = rot_pts([(x - 12, y), (x, y - 6), (x + 12, y), (x, y + 6)], x, y, a)
            s.smooth(pts, r.choice(['#9a8a3e', '#7d9a40', '#b0703a']), OUTLINE, 3)
        for i in range(10):
            s.circle(r.uniform(40, 580), r.uniform(80, 340), r.uniform(3, 6), '#c9b89a', op=0.8)
        emit('strikes/wind_%d' % k, s, pivot=(300, base),
             note='wind gust frame %d (loop 0-1-2), 1.67 units wide, blowing to -x; pivot at its foot' % k)


def gen_strikes():
    gen_plane()
    gen_tank()
    gen_wind()


# ----------------------------------------------------------------------------------------------
# UI skin (sizes in reference pixels x 2)
# ----------------------------------------------------------------------------------------------

SLATE, SLATE_HI, SLATE_LO, SLATE_EDGE = '#23283a', '#343b55', '#181b28', '#12141d'
INSET = '#151925'
GOLD, GOLD_HI, GOLD_LO = '#f2c14e', '#f8d98a', '#c28f2c'
RAGE, RAGE_HI, RAGE_LO = '#ff6a3d', '#ff9a6e', '#c7442a'
TEXT = '#ece8f4'

# the hire icon's layout, in its own reference pixels: portrait window (x, y, size), price line, key badge
ICON_W, ICON_H = 88, 108
ICON_PORTRAIT = (8, 8, 72)
ICON_PRICE = (8, 84, 72, 18)
ICON_KEY = (74, 14, 10)


def panel(s, x, y, w, h, r, body=SLATE, lip=8, edge=SLATE_EDGE, hi=SLATE_HI):
    """Rounded slate panel with a dark edge, a top highlight and a bottom lip."""
    s.rect(x, y, w, h, edge, None, rx=r)
    s.rect(x + 4, y + 4, w - 8, h - 8, darker(body, 0.3), None, rx=r - 4)
    s.rect(x + 4, y + 4, w - 8, h - 8 - lip, body, None, rx=r - 4)
    s.rect(x + r * 0.6, y + 9, w - r * 1.2, 5, hi, None, rx=2.5)


def ui_emit(name, s, note):
    emit('ui/' + name, s, note=note, ui=True)


def gen_ui_panels():
    # top bar: full width, square top corners at the screen edge, rounded bottom corners
    s = Svg(2560, 128)
    s.path('M0 0H2560V96A32 32 0 0 1 2528 128H32A32 32 0 0 1 0 96Z', SLATE_EDGE, op=0.96)
    s.path('M4 0H2556V92A28 28 0 0 1 2528 120H32A28 28 0 0 1 4 92Z', SLATE, op=0.96)
    s.rect(40, 112, 2480, 5, GOLD, rx=2.5, op=0.8)
    s.rect(4, 0, 2552, 6, SLATE_HI)
    ui_emit('topbar', s, 'battle top bar, 1280 x 64 ref px across the top of the screen')
    # counter: an inset pill for one value with its icon at the left
    s = Svg(300, 80)
    s.rect(0, 0, 300, 80, SLATE_EDGE, rx=40)
    s.rect(4, 4, 292, 72, INSET, rx=36)
    s.rect(20, 60, 260, 6, '#0c0e15', rx=3)
    ui_emit('counter', s, 'inset pill for a counter, 150 x 40 ref px; icon at the left (4..40), text from x 44')
    # generic dialog panel with a header band
    s = Svg(1280, 840)
    panel(s, 0, 0, 1280, 840, 40, lip=12)
    s.rect(24, 24, 1232, 100, SLATE_LO, rx=24)
    s.rect(60, 118, 1160, 5, GOLD, rx=2.5, op=0.8)
    for x, y in ((36, 36), (1244, 36), (36, 796), (1244, 796)):
        s.circle(x, y, 9, '#4a5272', SLATE_EDGE, 4)
    ui_emit('panel', s, 'dialog panel, 640 x 420 ref px; header band y 12..62 ref px')
    # tip bubble
    s = Svg(1120, 148)
    s.path('M60 4H1060A56 56 0 0 1 1060 116H150L112 144L104 116H60A56 56 0 0 1 60 4Z', SLATE_EDGE, op=0.94)
    s.path('M60 10H1060A50 50 0 0 1 1060 110H146L116 132L110 110H60A50 50 0 0 1 60 10Z', SLATE, op=0.94)
    s.path('M60 10H1060A50 50 0 0 1 1060 110H146L116 132L110 110H60A50 50 0 0 1 60 10Z', None, GOLD, 4, op=0.9)
    s.rect(80, 20, 960, 5, SLATE_HI, rx=2.5)
    ui_emit('tip', s, 'tip bubble, 560 x 74 ref px; the one-line text sits in y 5..55 ref px')
    # buttons: wide, normal and pressed, slate and gold
    for name, body, edge, hi, lipc in [('button', '#3a4260', SLATE_EDGE, '#56608a', '#1c2030'),
                                       ('button_gold', GOLD, '#5a3f12', GOLD_HI, GOLD_LO)]:
        for pressed in (False, True):
            s = Svg(480, 128)
            lip = 0 if pressed else 12
            top = 12 if pressed else 0
            s.rect(0, top, 480, 128 - top, edge, rx=34)
            s.rect(5, top + 5, 470, 118 - top, lipc, rx=30)
            s.rect(5, top + 5, 470, 118 - top - lip, darker(body, 0.12) if pressed else body, rx=30)
            if not pressed:
                s.rect(34, 16, 412, 10, hi, rx=5)
            ui_emit(name + ('_pressed' if pressed else ''), s,
                    'wide button, 240 x 64 ref px%s' % (' (pressed: face 6 ref px lower)' if pressed else ''))


def round_button(s, pressed=False):
    top = 6 if pressed else 0
    s.rect(0, top, 112, 112 - top, SLATE_EDGE, rx=26)
    s.rect(4, top + 4, 104, 104 - top, SLATE_LO, rx=22)
    s.rect(4, top + 4, 104, 104 - top - (0 if pressed else 8), '#3a4260', rx=22)
    if not pressed:
        s.rect(22, 12, 68, 6, '#56608a', rx=3)
    return top


def gen_ui_buttons():
    def arrow(s, x, col):
        s.poly([(x, 34), (x + 30, 54), (x, 74)], col, OUTLINE, OUTLINE_W)
    s = Svg(112, 112)
    round_button(s)
    arrow(s, 42, TEXT)
    ui_emit('speed_x1', s, 'speed toggle, normal speed: one arrow; 56 x 56 ref px')
    s = Svg(112, 112)
    round_button(s)
    arrow(s, 26, GOLD)
    arrow(s, 56, GOLD)
    ui_emit('speed_x2', s, 'speed toggle, fast: two gold arrows; 56 x 56 ref px')

    def note(s, col):
        s.path('M38 70V36L78 28V62', None, OUTLINE, 14)
        s.path('M38 70V36L78 28V62', None, col, 6)
        s.path('M38 40L78 32', None, col, 8)
        for cx, cy in ((30, 72), (70, 64)):
            s.ellipse(cx, cy, 11, 9, col, OUTLINE, OUTLINE_W * 0.8)

    def speaker(s, col):
        s.poly([(24, 44), (38, 44), (56, 28), (56, 84), (38, 68), (24, 68)], col, OUTLINE, OUTLINE_W)

    def slash(s):
        s.line(22, 88, 90, 22, OUTLINE, 18)
        s.line(22, 88, 90, 22, RAGE, 8)

    for off in (False, True):
        s = Svg(112, 112)
        round_button(s)
        note(s, TEXT)
        if off:
            slash(s)
        ui_emit('music_off' if off else 'music', s,
                'music toggle%s; 56 x 56 ref px' % (', muted look (the toggle\'s "on" mark)' if off else ''))
        s = Svg(112, 112)
        round_button(s)
        speaker(s, TEXT)
        if off:
            slash(s)
        else:
            for r_ in (14, 26):
                s.path('M%s %sA%s %s 0 0 1 %s %s' % (f(62 + r_ * 0.3), f(56 - r_), f(r_), f(r_), f(62 + r_ * 0.3), f(56 + r_)),
                       None, OUTLINE, 12)
                s.path('M%s %sA%s %s 0 0 1 %s %s' % (f(62 + r_ * 0.3), f(56 - r_), f(r_), f(r_), f(62 + r_ * 0.3), f(56 + r_)),
                       None, TEXT, 5)
        ui_emit('sfx_off' if off else 'sfx', s,
                'effects toggle%s; 56 x 56 ref px' % (', muted look (the toggle\'s "on" mark)' if off else ''))
    for pressed in (False, True):
        s = Svg(112, 112)
        t = round_button(s, pressed)
        for y in (36, 56, 76):
            s.rect(28, y - 7 + t, 56, 14, OUTLINE, rx=7)
            s.rect(31, y - 4 + t, 50, 8, TEXT, rx=4)
        ui_emit('menu' + ('_pressed' if pressed else ''), s, 'menu button, three bars; 56 x 56 ref px')
    s = Svg(112, 112)
    round_button(s)
    ui_emit('button_round', s, 'plain square button for other glyphs; 56 x 56 ref px')


def draw_coin(s):
    """The coin on a 96 x 96 canvas."""
    s.circle(48, 50, 40, GOLD_LO, OUTLINE, OUTLINE_W)
    s.circle(48, 46, 38, GOLD)
    s.circle(48, 46, 27, None, GOLD_LO, 5)
    s.path(star_d(48, 46, 17, 7, 5), GOLD_HI)
    s.path('M24 30A30 30 0 0 1 44 16', None, '#fff1c2', 6)
    s.circle(48, 48, 40, None, OUTLINE, OUTLINE_W)


def draw_crystal(s):
    """The crystal on a 96 x 96 canvas."""
    pts = [(48, 8), (80, 34), (48, 90), (16, 34)]
    s.poly(pts, GOLD, OUTLINE, OUTLINE_W)
    s.poly([(48, 8), (60, 34), (48, 90), (36, 34)], GOLD_HI)
    s.poly([(16, 34), (36, 34), (48, 90)], GOLD_LO)
    s.poly([(48, 8), (36, 34), (16, 34)], '#fbe7a6')
    s.poly([(48, 8), (80, 34), (60, 34)], '#e3ab3c')
    s.line(16, 34, 80, 34, OUTLINE, 3)
    s.poly(pts, None, OUTLINE, OUTLINE_W)
    s.path(star_d(30, 24, 8, 2.5, 4), '#ffffff')


def draw_rage(s):
    """The support points' flame on a 96 x 96 canvas."""
    d = 'M48 90C24 90 14 72 18 56C22 42 32 38 34 24C44 32 44 42 44 48C50 38 52 24 48 8C68 20 82 40 80 60C78 78 66 90 48 90Z'
    s.path(d, RAGE, OUTLINE, OUTLINE_W)
    s.path('M48 84C36 84 30 74 32 64C34 56 40 54 42 46C48 52 48 58 48 62C54 56 56 48 54 40C64 50 68 60 66 68C64 78 58 84 48 84Z',
           '#ffb347')
    s.path('M48 80C42 80 40 74 42 70C44 66 47 64 48 60C54 66 56 72 54 76C52 79 50 80 48 80Z', '#fff0a8')


def draw_padlock(s):
    """The padlock on a 96 x 112 canvas."""
    s.path('M26 52V34A22 22 0 0 1 70 34V52', None, OUTLINE, 20)
    s.path('M26 52V34A22 22 0 0 1 70 34V52', None, '#aab2c4', 9)
    s.rect(12, 48, 72, 58, GOLD, OUTLINE, OUTLINE_W, rx=12)
    s.rect(18, 54, 60, 10, GOLD_HI, rx=5)
    s.rect(18, 90, 60, 10, GOLD_LO, rx=5)
    s.circle(48, 74, 9, OUTLINE)
    s.rect(44, 76, 8, 16, OUTLINE, rx=3)


def draw_iconframe(s, trim, trim_lo):
    """The hire icon's frame on its 176 x 216 canvas."""
    s.rect(0, 0, 176, 216, SLATE_EDGE, rx=24)
    s.rect(4, 4, 168, 208, SLATE, rx=20)
    s.rect(4, 4, 168, 208, None, trim_lo, 4, rx=20)
    px, py, ps = [v * 2 for v in ICON_PORTRAIT]
    s.rect(px - 4, py - 4, ps + 8, ps + 8, SLATE_EDGE, rx=16)
    s.rect(px, py, ps, ps, INSET, rx=12)
    x, y, w, h = [v * 2 for v in ICON_PRICE]
    s.rect(x, y, w, h, INSET, rx=12)
    s.rect(x + 2, y + h - 6, w - 4, 4, '#0c0e15', rx=2)
    s.circle(x + 16, y + h / 2, 10, trim, OUTLINE, 3)
    kx, ky, kr = [v * 2 for v in ICON_KEY]
    s.circle(kx, ky, kr + 3, SLATE_EDGE)
    s.circle(kx, ky, kr, '#4a5272', trim, 4)


def draw_population(s):
    """A person: heroes against the population cap."""
    s.path('M14 90C14 66 30 56 48 56C66 56 82 66 82 90Z', '#c8d0e8', OUTLINE, OUTLINE_W)
    s.circle(48, 32, 20, '#c8d0e8', OUTLINE, OUTLINE_W)
    s.path('M36 24A14 14 0 0 1 50 16', None, '#ffffff', 5)
    s.path('M24 76C26 68 32 64 40 62', None, '#ffffff', 5, op=0.7)


def draw_clock(s):
    """A stopwatch: the battle clock."""
    s.rect(40, 4, 16, 12, '#9aa3bf', OUTLINE, OUTLINE_W * 0.8, rx=3)
    s.line(74, 20, 80, 14, OUTLINE, 12)
    s.line(74, 20, 80, 14, '#9aa3bf', 5)
    s.circle(48, 54, 36, '#7a86b0', OUTLINE, OUTLINE_W)
    s.circle(48, 54, 28, '#f3eedf')
    for i in range(12):
        a = i * math.pi / 6
        r0 = 22 if i % 3 else 19
        s.line(48 + math.cos(a) * r0, 54 + math.sin(a) * r0, 48 + math.cos(a) * 25, 54 + math.sin(a) * 25, '#5a6288', 3)
    s.line(48, 54, 48, 34, OUTLINE, 6)
    s.line(48, 54, 62, 62, RAGE_LO, 5)
    s.circle(48, 54, 5, OUTLINE)


def draw_supportbox(s, big):
    """A crate with gold bands and a red-orange cross, drawn in a 96 px box scaled to the canvas;
    big sets it on the portrait's round backdrop, a little larger."""
    size = s.w
    k = size / 96.0
    if big:
        s.rect(0, 0, size, size, '#5b3440', rx=16)
        s.circle(size / 2, size / 2, 60, '#74434f')
        s.open('translate(%s %s) scale(1.1)' % (f(-4.8 * k), f(-2 * k)))
    s.open('scale(%s)' % f(k))
    s.rect(12, 26, 72, 62, '#a06c40', OUTLINE, OUTLINE_W)
    for y in (40, 56, 72):
        s.line(16, y, 80, y, '#83552f', 3)
    s.rect(12, 26, 72, 10, '#b9824f', OUTLINE, OUTLINE_W * 0.6)
    s.rect(40, 26, 16, 62, GOLD, OUTLINE, OUTLINE_W * 0.6)
    s.rect(12, 50, 72, 12, GOLD, OUTLINE, OUTLINE_W * 0.6)
    s.rect(36, 46, 24, 20, RAGE, OUTLINE, OUTLINE_W * 0.6, rx=4)
    s.rect(44, 49, 8, 14, '#fff0d8')
    s.rect(41, 52, 14, 8, '#fff0d8')
    # a little parachute tie on top
    s.path('M22 26L48 8L74 26', None, OUTLINE, 7)
    s.path('M22 26L48 8L74 26', None, '#e8dcc0', 3)
    s.circle(48, 8, 6, '#e8dcc0', OUTLINE, 4)
    s.close()
    if big:
        s.close()


def iconframe_note(trim):
    """The table note of a hire icon frame: where the portrait, the price and the key badge go."""
    return ('hire icon frame (%s), 88 x 108 ref px: portrait window %s, price line %s, key badge '
            'centre (%d, %d) r %d' % ('heroes, gold' if trim == GOLD else 'strikes, red-orange',
                                      'x %d..%d y %d..%d' % (ICON_PORTRAIT[0], ICON_PORTRAIT[0] + ICON_PORTRAIT[2],
                                                             ICON_PORTRAIT[1], ICON_PORTRAIT[1] + ICON_PORTRAIT[2]),
                                      'x %d..%d y %d..%d' % (ICON_PRICE[0], ICON_PRICE[0] + ICON_PRICE[2],
                                                             ICON_PRICE[1], ICON_PRICE[1] + ICON_PRICE[3]),
                                      ICON_KEY[0], ICON_KEY[1], ICON_KEY[2]))


def gen_ui_icons():
    for name, draw, note in (('coin', draw_coin, 'coin, 48 x 48 ref px'),
                             ('crystal', draw_crystal, 'crystal, 48 x 48 ref px'),
                             ('rage', draw_rage, 'support points (rage), 48 x 48 ref px'),
                             ('population', draw_population, 'heroes / population cap, 48 x 48 ref px'),
                             ('clock', draw_clock, 'battle clock, 48 x 48 ref px')):
        s = Svg(96, 96)
        draw(s)
        ui_emit(name, s, note)
    for name, size in (('supportbox', 96), ('supportbox_big', 144)):
        s = Svg(size, size)
        draw_supportbox(s, name == 'supportbox_big')
        ui_emit(name, s, 'support box, %d x %d ref px%s' % (size / 2, size / 2,
                                                           ' (portrait for the support-box icon)' if size > 96 else ''))
    s = Svg(96, 112)
    draw_padlock(s)
    ui_emit('lock', s, 'lock mark over a locked icon, 48 x 56 ref px')
    for name, trim, trim_lo in (('iconframe', GOLD, GOLD_LO), ('iconframe_strike', RAGE, RAGE_LO)):
        s = Svg(ICON_W * 2, ICON_H * 2)
        draw_iconframe(s, trim, trim_lo)
        ui_emit(name, s, iconframe_note(trim))
    # cool-down masks
    s = Svg(176, 216)
    s.rect(0, 0, 176, 216, '#07080d', rx=24, op=0.68)
    ui_emit('cooldown_mask', s, 'cool-down mask, the icon frame\'s size and shape (fill it vertically or radially)')
    s = Svg(144, 144)
    s.circle(72, 72, 72, '#07080d', op=0.68)
    ui_emit('cooldown_disc', s, 'round cool-down mask, 72 x 72 ref px (the portrait window)')


# ---- portraits ---------------------------------------------------------------------------------

def hero_col(key, which=0):
    """A colour the hero's rig is drawn with too (artlib.HERO_TONES): which 0 is the base, 1 the
    shadow, 2 the highlight."""
    return HERO_TONES[key][which]


SKIN_T, SKIN_SH = hero_col('skin'), hero_col('skin', 1)


def portrait_back(s, strike=False):
    s.rect(0, 0, 144, 144, '#5b3440' if strike else '#3b4566', rx=16)
    s.circle(72, 70, 60, '#74434f' if strike else '#4d5a84')


def face(s, cx, cy, r, skin=SKIN_T, shade=SKIN_SH, brows=True, mouth='smile'):
    s.circle(cx, cy, r, skin, OUTLINE, OUTLINE_W)
    s.path('M%s %sA%s %s 0 0 0 %s %s' % (f(cx - r * 0.75), f(cy + r * 0.66), f(r), f(r), f(cx + r * 0.55), f(cy + r * 0.84)),
           None, shade, 6, op=0.6)
    # ear at the back, eyes towards the front (facing +x)
    s.ellipse(cx - r * 0.55, cy + 4, 7, 10, skin, OUTLINE, OUTLINE_W * 0.6)
    for ex in (cx + r * 0.28, cx + r * 0.68):
        s.ellipse(ex, cy, 5.5, 7.5, OUTLINE)
        s.circle(ex + 1.5, cy - 3, 2, '#ffffff')
    s.ellipse(cx + r * 0.98, cy + 8, 7, 7, skin, OUTLINE, OUTLINE_W * 0.6)
    if brows:
        s.line(cx + r * 0.16, cy - 13, cx + r * 0.4, cy - 15, OUTLINE, 4)
        s.line(cx + r * 0.56, cy - 15, cx + r * 0.8, cy - 13, OUTLINE, 4)
    if mouth == 'smile':
        s.path('M%s %sQ%s %s %s %s' % (f(cx + r * 0.38), f(cy + r * 0.5), f(cx + r * 0.58), f(cy + r * 0.66),
                                      f(cx + r * 0.78), f(cy + r * 0.46)), None, OUTLINE, 4)
    elif mouth == 'grit':
        s.rect(cx + r * 0.36, cy + r * 0.42, r * 0.44, 8, '#ffffff', OUTLINE, 3, rx=3)


def shoulders(s, col, col_lo, w=100):
    s.path('M%s 146C%s 110 %s 100 72 100C%s 100 %s 110 %s 146Z' % (f(72 - w / 2 - 8), f(72 - w / 2), f(72 - w / 4),
                                                               f(72 + w / 4), f(72 + w / 2), f(72 + w / 2 + 8)), col, OUTLINE, OUTLINE_W)
    s.path('M%s 140C%s 124 %s 118 %s 116' % (f(72 - w / 2 + 4), f(72 - w / 2 + 10), f(72 - w / 4), f(72 - 6)), None, col_lo, 6)


def port_blademan(s):
    portrait_back(s)
    s.poly([(30, 46), (8, 34), (6, 48), (28, 54)], hero_col('blademan.headband'), OUTLINE, OUTLINE_W * 0.8)
    shoulders(s, hero_col('blademan.tunic'), hero_col('blademan.tunic', 1))
    s.path('M58 100L72 116L86 100', None, hero_col('blademan.tunic', 1), 5)
    face(s, 66, 62, 34)
    s.poly([(32, 60), (28, 36), (40, 34), (36, 16), (54, 22), (60, 6), (72, 20), (84, 10), (90, 26), (104, 28), (100, 44),
            (80, 40), (60, 46), (46, 42), (40, 58)], hero_col('blademan.hair'), OUTLINE, OUTLINE_W * 0.8)
    s.path('M33 44Q66 30 100 40L100 48Q66 38 33 52Z', hero_col('blademan.headband'), OUTLINE, OUTLINE_W * 0.6)
    # sword held up at the front
    s.open('rotate(12 122 124)')
    s.poly([(116, 112), (116, 26), (122, 12), (128, 26), (128, 112)], hero_col('steel'), OUTLINE, OUTLINE_W * 0.8)
    s.line(122, 30, 122, 108, hero_col('steel', 1), 3)
    s.line(119, 30, 119, 80, hero_col('steel', 2), 2)
    s.rect(106, 110, 32, 10, hero_col('gold'), OUTLINE, OUTLINE_W * 0.6, rx=3)
    s.rect(117, 120, 10, 20, hero_col('wood'), OUTLINE, OUTLINE_W * 0.6)
    s.close()
    s.circle(120, 128, 10, SKIN_T, OUTLINE, OUTLINE_W * 0.7)


def port_pistolman(s):
    portrait_back(s)
    shoulders(s, hero_col('pistolman.shirt'), hero_col('pistolman.shirt', 1))
    s.path('M46 104Q72 120 98 104L96 116Q72 130 48 116Z', hero_col('pistolman.scarf'), OUTLINE, OUTLINE_W * 0.7)
    face(s, 68, 66, 33, hero_col('pistolman.skin'), hero_col('pistolman.skin', 1))
    s.path('M84 84Q92 80 100 82L104 88Q94 86 86 90Z', hero_col('pistolman.hair'), OUTLINE, 3)
    s.poly([(38, 74), (38, 56), (52, 52), (50, 70)], hero_col('pistolman.hair'), OUTLINE, OUTLINE_W * 0.6)
    # brimmed hat
    s.path('M42 44L48 16Q70 6 92 14L98 44Z', hero_col('pistolman.hat'), OUTLINE, OUTLINE_W)
    s.rect(44, 32, 54, 10, hero_col('pistolman.hatband'))
    s.ellipse(70, 46, 48, 9, hero_col('pistolman.hat'), OUTLINE, OUTLINE_W)
    s.path('M60 14Q70 26 80 14', None, hero_col('pistolman.hat', 1), 4)
    # pistol raised beside the face
    s.open('rotate(-70 112 112)')
    s.rect(100, 100, 46, 14, hero_col('darksteel'), OUTLINE, OUTLINE_W * 0.8, rx=3)
    s.rect(100, 110, 14, 24, hero_col('leather'), OUTLINE, OUTLINE_W * 0.8, rx=3)
    s.rect(104, 102, 38, 4, hero_col('darksteel', 2), rx=2)
    s.close()
    s.circle(112, 118, 11, hero_col('pistolman.skin'), OUTLINE, OUTLINE_W * 0.8)


def port_bombman(s):
    portrait_back(s)
    shoulders(s, hero_col('bombman.shirt'), hero_col('bombman.shirt', 1))
    s.path('M34 146L40 106Q56 100 62 102L62 146Z', hero_col('bombman.vest'), OUTLINE, OUTLINE_W * 0.8)
    s.path('M110 146L104 106Q90 100 82 102L82 146Z', hero_col('bombman.vest'), OUTLINE, OUTLINE_W * 0.8)
    s.line(40, 104, 100, 146, hero_col('bombman.strap'), 8)
    face(s, 68, 66, 33, hero_col('bombman.skin'), hero_col('bombman.skin', 1))
    # knit cap with a pom-pom, goggles pushed up
    s.path('M34 58Q34 22 68 20Q102 22 104 56Z', hero_col('bombman.cap'), OUTLINE, OUTLINE_W)
    for x in (48, 60, 72, 84, 96):
        s.line(x, 28 + abs(x - 70) * 0.2, x + 1, 52, hero_col('bombman.cap', 1), 3)
    s.circle(56, 16, 11, hero_col('bombman.pompom'), OUTLINE, OUTLINE_W * 0.7)
    s.rect(34, 48, 72, 10, hero_col('bombman.goggle_band'), OUTLINE, 3, rx=3)
    s.circle(92, 52, 12, hero_col('bombman.goggle_rim'), OUTLINE, OUTLINE_W * 0.7)
    s.circle(92, 52, 7, hero_col('bombman.goggle_lens'), OUTLINE, 3)
    s.circle(90, 50, 2.5, hero_col('bombman.goggle_lens', 2))
    # grenade held up
    s.ellipse(114, 108, 15, 17, hero_col('bombman.grenade'), OUTLINE, OUTLINE_W * 0.8)
    s.line(100, 108, 128, 108, hero_col('bombman.grenade', 1), 3)
    s.rect(108, 86, 12, 8, hero_col('darksteel'), OUTLINE, 3)
    s.circle(124, 88, 5, None, GOLD, 3)
    s.ellipse(104, 118, 9, 8, hero_col('bombman.skin'), OUTLINE, OUTLINE_W * 0.6)


def port_gunman(s):
    portrait_back(s)
    shoulders(s, hero_col('gunman.jacket'), hero_col('gunman.jacket', 1))
    for i in range(5):
        x, y = 44 + i * 13, 108 + i * 8
        s.rect(x - 4, y - 6, 8, 12, hero_col('gold'), OUTLINE, 2.5, rx=2)
    face(s, 68, 66, 33, brows=False, mouth='grit')
    s.line(78, 52, 88, 55, OUTLINE, 5)
    s.line(92, 55, 100, 53, OUTLINE, 5)
    s.path('M62 80Q80 96 104 88', None, SKIN_SH, 8, op=0.5)
    # helmet
    s.path('M30 60Q30 20 68 18Q106 20 108 58Z', hero_col('gunman.helmet'), OUTLINE, OUTLINE_W)
    s.path('M44 36Q56 26 72 24', None, hero_col('gunman.helmet', 2), 6)
    for x in (56, 80):
        s.circle(x, 42, 4, hero_col('gunman.helmet', 1))
    s.rect(24, 54, 92, 10, hero_col('gunman.helmet'), OUTLINE, OUTLINE_W * 0.8, rx=4)
    s.line(40, 64, 50, 96, hero_col('gunman.strap'), 4)
    # heavy gun across the front
    s.rect(28, 112, 110, 20, hero_col('darksteel'), OUTLINE, OUTLINE_W * 0.8, rx=4)
    s.rect(96, 116, 46, 12, hero_col('darksteel', 1), OUTLINE, OUTLINE_W * 0.6, rx=3)
    for x in (104, 116, 128):
        s.circle(x, 122, 3, OUTLINE)
    s.ellipse(50, 132, 14, 10, hero_col('gunman.gun_grip'), OUTLINE, OUTLINE_W * 0.6)


def port_sawman(s):
    portrait_back(s)
    s.path('M4 146C6 104 30 96 72 96C114 96 138 104 140 146Z', hero_col('sawman.yellow'), OUTLINE, OUTLINE_W)
    for x in (10, 44, 78, 112):
        s.poly([(x, 146), (x + 16, 146), (x + 34, 100), (x + 18, 100)], hero_col('sawman.black'))
    s.path('M4 146C6 104 30 96 72 96C114 96 138 104 140 146Z', None, OUTLINE, OUTLINE_W)
    face(s, 70, 64, 34, hero_col('sawman.skin'), hero_col('sawman.skin', 1), brows=False)
    s.line(78, 50, 92, 54, OUTLINE, 5)
    s.line(95, 54, 104, 50, OUTLINE, 5)
    s.path('M48 72Q66 82 84 78Q98 80 106 74Q106 100 80 104Q58 104 48 86Z', hero_col('sawman.beard'), OUTLINE, OUTLINE_W * 0.8)
    s.path('M84 86Q92 84 98 86', None, hero_col('sawman.beard_line'), 3)
    # hard hat
    s.path('M34 54Q34 18 70 16Q106 18 108 52Z', hero_col('sawman.hat'), OUTLINE, OUTLINE_W)
    s.rect(64, 16, 14, 38, hero_col('sawman.black'))
    s.path('M34 54Q34 18 70 16Q106 18 108 52Z', None, OUTLINE, OUTLINE_W)
    s.rect(28, 48, 92, 10, hero_col('sawman.hat'), OUTLINE, OUTLINE_W * 0.8, rx=4)
    # chainsaw bar with teeth
    s.poly([(58, 118), (136, 112), (142, 122), (136, 132), (58, 132)], hero_col('steel'), OUTLINE, OUTLINE_W * 0.8)
    for x in range(64, 134, 10):
        s.poly([(x, 114), (x + 4, 107), (x + 7, 114)], hero_col('sawman.saw_teeth'), OUTLINE, 2)
    s.rect(22, 106, 44, 34, hero_col('sawman.saw_case'), OUTLINE, OUTLINE_W * 0.8, rx=6)
    s.rect(22, 126, 44, 14, hero_col('sawman.black'), None, rx=4)
    s.rect(22, 106, 44, 34, None, OUTLINE, OUTLINE_W * 0.8, rx=6)


def port_squad(s):
    portrait_back(s, True)
    for x, y, col in [(36, 84, hero_col('gunman.helmet')), (108, 84, hero_col('blademan.tunic')), (72, 74, hero_col('gunman.helmet'))]:
        s.path('M%s 146C%s 118 %s 112 %s 112C%s 112 %s 118 %s 146Z' % (f(x - 34), f(x - 30), f(x - 16), f(x),
                                                                   f(x + 16), f(x + 30), f(x + 34)),
               hero_col('blademan.tunic') if col == hero_col('gunman.helmet') else hero_col('pistolman.shirt'), OUTLINE, OUTLINE_W * 0.8)
        s.circle(x, y + 6, 22, SKIN_T, OUTLINE, OUTLINE_W * 0.8)
        for ex in (x + 6, x + 16):
            s.ellipse(ex, y + 6, 3.5, 5, OUTLINE)
        s.path('M%s %sQ%s %s %s %sZ' % (f(x - 26), f(y + 2), f(x), f(y - 36), f(x + 26), f(y + 2)), col, OUTLINE, OUTLINE_W * 0.8)
        s.rect(x - 30, y - 2, 60, 8, col, OUTLINE, OUTLINE_W * 0.6, rx=3)
        s.path('M%s %sQ%s %s %s %s' % (f(x - 14), f(y - 14), f(x - 6), f(y - 22), f(x + 4), f(y - 24)), None,
               lighter(col, 0.35), 4)


def port_tank(s):
    portrait_back(s, True)
    s.open('translate(-2 30) scale(0.255)')
    tank_treads(s, 0)
    tank_hull(s)
    tank_barrel(s)
    tank_turret(s)
    s.close()


def port_plane(s):
    portrait_back(s, True)
    k, tx, ty = 0.285, -5, 32
    s.open('translate(%s %s) scale(%s)' % (f(tx), f(ty), f(k)))
    draw_plane(s)
    s.close()
    s.ellipse(tx + (PLANE_HUB[0] + 4) * k, ty + PLANE_HUB[1] * k, 4, 26, '#d8dde8', op=0.6)


def gen_portraits():
    for name, fn in [('blademan', port_blademan), ('pistolman', port_pistolman), ('bombman', port_bombman),
                     ('gunman', port_gunman), ('sawman', port_sawman), ('squad', port_squad), ('tank', port_tank),
                     ('plane', port_plane)]:
        s = Svg(144, 144)
        fn(s)
        ui_emit('portrait_' + name, s, 'portrait, 72 x 72 ref px (the icon\'s portrait window)')


# ---- menus: campaign map, map markers, tutorial pictures, game-over panel, title, small icons ----

# The sprites folder the battle units' part images are read from (tools/gen_units.py writes them);
# main() points it at --assets.
UNIT_SPRITES = os.path.join(ASSETS, 'sprites')


def unit_parts(kind):
    """The parts of a battle unit in drawing order: (name, shapes, joint). The part images that
    tools/gen_units.py writes share one coordinate frame (origin on the ground between the feet, 360 px
    per unit), so the rest pose is every part drawn untransformed; the joint is in that frame."""
    rig = read_json(os.path.join(UNIT_SPRITES, 'units', kind, 'rig.json'))
    parts = []
    for p in rig['parts']:
        if not p['image']:
            continue
        body = svg_inner(read_text(os.path.join(UNIT_SPRITES, p['image']))).strip()
        if 'id="' in body:
            raise SystemExit('%s: unit parts with gradients cannot be inlined here' % p['image'])
        parts.append((p['name'], body, (p['position'][0] * PPU, -p['position'][1] * PPU)))
    return parts


def draw_unit(s, kind, x, y, k=1.0, swing=0.0, shadow=True):
    """A battle unit standing with its feet at (x, y), at k times its battle size. swing (degrees) opens
    the legs, and the arms the other way, for a walking look; heroes face right, zombies left."""
    if shadow:
        s.ellipse(x, y + 2 * k, 46 * k, 10 * k, OUTLINE, op=0.3)
    facing = -1 if kind in ('zombie1', 'faster', 'thrower', 'ghost', 'exploder', 'gaint', 'wolf') else 1
    s.open('translate(%s %s) scale(%s)' % (f(x), f(y), f(k)))
    for name, body, (jx, jy) in unit_parts(kind):
        a = 0.0
        if name in ('front_leg', 'hind_leg', 'fore_leg'):
            a = -swing * facing
        elif name in ('back_leg', 'back_hind_leg', 'back_fore_leg'):
            a = swing * facing
        elif name == 'front_arm':
            a = swing * 0.7 * facing
        elif name == 'back_arm':
            a = -swing * 0.7 * facing
        if a:
            s.add('<g transform="rotate(%s %s %s)">%s</g>' % (f(a), f(jx), f(jy), body))
        else:
            s.add(body)
    s.close()


def sample_curve(pts, per=24, closed=False):
    """Points along the Catmull-Rom curve that smooth_d draws through pts."""
    n = len(pts)
    out = []
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1, p2 = pts[i], pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        for j in range(per):
            t = j / per
            u = 1 - t
            out.append((u ** 3 * p1[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p2[0],
                        u ** 3 * p1[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p2[1]))
    out.append(pts[-1] if not closed else pts[0])
    return out


def ribbon_pts(line, width):
    """A band of width(x, y) along a polyline, as one closed outline (left side, then right side back)."""
    left, right = [], []
    for i, (x, y) in enumerate(line):
        a = line[max(i - 1, 0)]
        b = line[min(i + 1, len(line) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        w = width(x, y) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return left + right[::-1]


def near(pt, line, d):
    return any((pt[0] - x) ** 2 + (pt[1] - y) ** 2 < d * d for x, y in line)


# the campaign map's stops, in reference pixels (the markers are centred on them)
MAP_STOPS = [(170, 520), (380, 400), (560, 520), (740, 380), (930, 480), (1110, 330)]
MAP_HORIZON = 300          # source px


def map_depth(y):
    """Size of things at source-px height y on the map: small near the horizon, full size at the bottom."""
    return 0.55 + 0.45 * max(0.0, min(1.0, (y - MAP_HORIZON) / (1440 - MAP_HORIZON)))


def map_tree(s, x, y, k, r, kind='round'):
    s.ellipse(x + 8 * k, y + 2 * k, 40 * k, 12 * k, OUTLINE, op=0.28)
    if kind == 'dead':
        s.line(x, y, x, y - 40 * k, OUTLINE, 16 * k)
        dead_tree(s, x, y, 110 * k, '#3d3446', r)
        return
    s.rect(x - 7 * k, y - 46 * k, 14 * k, 48 * k, '#6a4a34', OUTLINE, OUTLINE_W * 0.8, rx=3 * k)
    if kind == 'pine':
        g, hi, lo = '#3f6a4e', '#5a8a62', '#2f5240'
        for i, (w, h) in enumerate(((46, 40), (38, 36), (28, 34))):
            by = y - (30 + i * 26) * k
            pts = [(x - w * k, by), (x, by - h * 1.6 * k), (x + w * k, by)]
            s.poly(pts, g, OUTLINE, OUTLINE_W * 0.8)
            s.poly([(x - w * k * 0.7, by - 4 * k), (x - 4 * k, by - h * 1.3 * k), (x - 4 * k, by - 4 * k)], hi)
        return
    g = r.choice([('#557d40', '#77a055', '#3d5f31'), ('#4d7446', '#6e9a5e', '#375638'),
                  ('#6a7d3e', '#8c9f52', '#4e5f2f')])
    c = [(x, y - 86 * k, 36 * k), (x - 28 * k, y - 62 * k, 28 * k), (x + 28 * k, y - 60 * k, 30 * k),
         (x + 2 * k, y - 52 * k, 30 * k)]
    s.outlined(circles_d(c), g[0], OUTLINE_W * 0.8)
    s.path(circles_d([(x + 12 * k, y - 48 * k, 24 * k), (x + 34 * k, y - 56 * k, 18 * k)]), g[2])
    s.path(circles_d([(x - 10 * k, y - 96 * k, 16 * k), (x - 30 * k, y - 70 * k, 12 * k)]), g[1])


def map_bush(s, x, y, k, r):
    col = r.choice(['#4f7340', '#5c7d42', '#47663d'])
    c = [(x - 16 * k, y - 12 * k, 16 * k), (x + 4 * k, y - 20 * k, 20 * k), (x + 22 * k, y - 10 * k, 14 * k)]
    s.outlined(circles_d(c), col, OUTLINE_W * 0.6)
    s.circle(x - 2 * k, y - 28 * k, 7 * k, lighter(col, 0.25))


MAP_W, MAP_H = 2560, 1440          # the campaign map's canvas, source px
MAP_GATE = (2450, 650)             # where the gate stands in the crag, source px
MAP_HOUSE = (150, 1110)            # the house's pivot at the road's start, source px
MAP_HOUSE_K = 0.34                 # the house's scale on the map


def map_sky(s, r):
    """Dusk sky, a low sun behind the hills in the middle, a few long clouds, stars."""
    W, hz = MAP_W, MAP_HORIZON
    s.rect(0, 0, W, hz + 60, s.lin(0, 0, 0, hz + 40, [(0, '#2f3a66'), (45, '#3b4a7a'), (80, '#a8697a'), (100, '#e08a5a')]))
    s.ellipse(1050, hz + 10, 620, 170, s.rad(1050, hz + 10, 620, [(0, '#ffcf8a', 0.8), (40, '#f0a060', 0.35),
                                                                 (100, '#e08a5a', 0)]))
    s.circle(1050, hz + 4, 54, '#ffd89a', op=0.9)
    for cx, cy, w in ((380, 150, 320), (1500, 120, 420), (2140, 190, 300), (820, 230, 260)):
        s.rect(cx - w / 2, cy - 12, w, 24, '#8a6a8c', rx=12, op=0.45)
        s.rect(cx - w / 2 + 60, cy - 24, w * 0.5, 22, '#9c7896', rx=11, op=0.4)
    for i in range(26):
        x, y = r.uniform(20, W - 20), r.uniform(14, hz - 150)
        s.circle(x, y, r.uniform(1.5, 3.2), '#f4eedc', op=r.uniform(0.3, 0.7))


def map_land(s):
    """Far hills in two tones of haze, then the ground, hazy far away and richer close by; returns
    the ground's mean line (source px)."""
    W, H, hz = MAP_W, MAP_H, MAP_HORIZON
    far = [(0, hz - 10)] + [(x, hz - 30 - 28 * math.sin(x / 260.0 + 1) - 16 * math.sin(x / 97.0))
                            for x in range(-80, W + 81, 80)] + [(W, hz + 40), (0, hz + 40)]
    s.path(smooth_d(far[1:-2], False) + 'L%s %sL-20 %sZ' % (f(W + 20), f(hz + 40), f(hz + 40)), '#6a5a82', OUTLINE, OUTLINE_W * 0.6)
    near_h = [(x, hz + 4 - 22 * math.sin(x / 180.0 + 2.2) - 10 * math.sin(x / 61.0)) for x in range(-64, W + 65, 64)]
    s.path(smooth_d(near_h, False) + 'L%s %sL-20 %sZ' % (f(W + 20), f(hz + 80), f(hz + 80)), '#55607a', OUTLINE, OUTLINE_W * 0.6)
    gy = hz + 30
    ground = [(x, gy - 10 * math.sin(x / 150.0) - 6 * math.sin(x / 53.0 + 1)) for x in range(-64, W + 65, 64)]
    s.path(smooth_d(ground, False) + 'L%s %sL-20 %sZ' % (f(W + 20), f(H + 20), f(H + 20)),
           s.lin(0, gy, 0, H, [(0, '#6c7a5c'), (30, '#5d7a46'), (100, '#46633a')]), OUTLINE, OUTLINE_W * 0.8)
    return gy


def map_fields(s, r):
    """Farm fields and meadow patches, flat so that they can lie under the road; ploughed ones get furrows."""
    for cx, cy, w, h, col in [(260, 560, 360, 120, '#7d8a4e'), (700, 470, 300, 90, '#6e8a4a'), (520, 700, 280, 120, '#87874e'),
                              (1010, 640, 300, 110, '#6a8447'), (300, 860, 300, 120, '#6d8a4c'), (1660, 520, 320, 100, '#66804a'),
                              (820, 1080, 360, 130, '#70894b'), (1620, 1040, 320, 130, '#667f47'), (1200, 420, 260, 70, '#728a4e')]:
        k = map_depth(cy)
        sk = r.uniform(-0.25, 0.25) * w
        pts = [(cx - w / 2 + sk, cy - h / 2), (cx + w / 2 + sk, cy - h / 2 + r.uniform(-10, 10)),
               (cx + w / 2 - sk, cy + h / 2), (cx - w / 2 - sk, cy + h / 2 + r.uniform(-10, 10))]
        s.poly(pts, col, darker(col, 0.3), 4)
        if col in ('#7d8a4e', '#87874e', '#70894b'):
            for i in range(1, 6):
                t = i / 6.0
                a = (pts[0][0] + (pts[3][0] - pts[0][0]) * t, pts[0][1] + (pts[3][1] - pts[0][1]) * t)
                b = (pts[1][0] + (pts[2][0] - pts[1][0]) * t, pts[1][1] + (pts[2][1] - pts[1][1]) * t)
                s.line(a[0] + 8, a[1], b[0] - 8, b[1], darker(col, 0.18), 4 * k)


def map_crag(s, r):
    """The enemy's blight spreading from the right, and its fort: a dark crag behind the road's end,
    lit green from the gate."""
    W, H, hz = MAP_W, MAP_H, MAP_HORIZON
    gx, gy = MAP_GATE
    s.rect(1500, hz, W - 1500, H - hz, s.rad(2480, 560, 900, [(0, '#3a2f4a', 0.85), (45, '#4a3f5a', 0.55), (100, '#4a3f5a', 0)]))
    crag = [(2290, 690), (2300, 560), (2330, 470), (2370, 400), (2420, 350), (2470, 300), (2530, 320), (W + 10, 290), (W + 10, 700)]
    s.poly(crag, Z_STONE_LO, OUTLINE, OUTLINE_W)
    for bx, by, br in ((2340, 560, 34), (2390, 440, 40), (2510, 380, 44), (2540, 600, 40), (2330, 650, 26)):
        pts = blob_pts(bx, by, br, br * 0.8, 8, 0.18, r)
        s.smooth(pts, Z_STONE, OUTLINE, OUTLINE_W * 0.8)
        s.path(smooth_d(pts[4:8], False), None, Z_STONE_HI, 6)
    s.ellipse(gx, gy - 130, 210, 190, s.rad(gx, gy - 130, 210, [(0, Z_GLOW, 0.45), (100, Z_GLOW, 0)]))


def map_river_width(x, y):
    return 26 + 110 * map_depth(y) - 40


def map_road_width(x, y):
    return 76 * map_depth(y) + 10


def map_river(s, gy):
    """The river, from the hills down to the bottom, between the third and fourth stops; returns its centre line."""
    river = sample_curve([(860, gy + 4), (960, 470), (1120, 700), (1300, 900), (1470, 1130), (1560, MAP_H + 20)], 20)
    rw = map_river_width
    s.poly(ribbon_pts(river, lambda x, y: rw(x, y) + 24), '#8a7a58', OUTLINE, OUTLINE_W * 0.8)
    s.poly(ribbon_pts(river, rw), '#4f6f9a')
    s.poly(ribbon_pts(river, lambda x, y: rw(x, y) * 0.45), '#5f82ae')
    for i in range(6, len(river) - 6, 9):
        x, y = river[i]
        w = rw(x, y)
        s.line(x - w * 0.25, y, x + w * 0.1, y - 2, '#f0a070', 4, op=0.6)
    return river


def map_road(s, door, stops):
    """The road from the house's door through every stop to the gate; returns its centre line."""
    gx, gy = MAP_GATE
    hy = MAP_HOUSE[1]
    road_pts = [(door[0] + 10, hy + 10), (250, 1100)] + stops[:1] + [(560, 900)] + stops[1:2] + [(930, 880)] + stops[2:3] + \
               [(1300, 880)] + stops[3:4] + [(1640, 960)] + stops[4:5] + [(2080, 800)] + stops[5:] + [(2340, 655), (gx, gy - 12)]
    road = sample_curve(road_pts, 16)
    rdw = map_road_width
    s.poly(ribbon_pts(road, lambda x, y: rdw(x, y) + 12), OUTLINE)
    s.poly(ribbon_pts(road, rdw), '#8c6a46')
    s.poly(ribbon_pts(road, lambda x, y: rdw(x, y) - 14), '#b48c5c')
    s.poly(ribbon_pts(road, lambda x, y: rdw(x, y) * 0.2), '#c7a470', op=0.7)
    return road


def map_bridge(s, road, river):
    """A plank bridge where the road comes nearest the river."""
    best = min(((i, j) for i in range(len(road)) for j in range(len(river))),
               key=lambda ij: (road[ij[0]][0] - river[ij[1]][0]) ** 2 + (road[ij[0]][1] - river[ij[1]][1]) ** 2)
    bi = best[0]
    span = road[bi - 5:bi + 6]
    bw = map_road_width(*road[bi]) + 10
    s.poly(ribbon_pts(span, lambda x, y: bw), '#7a5436', OUTLINE, OUTLINE_W * 0.8)
    for i in range(len(span)):
        a = ribbon_pts(span[max(i - 1, 0):i + 2], lambda x, y: bw - 8)
        m = len(a) // 2
        s.line(a[min(1, m - 1)][0], a[min(1, m - 1)][1], a[-1 - min(1, m - 1)][0], a[-1 - min(1, m - 1)][1], '#5a3c28', 3)
    for side in (1, -1):
        rail = ribbon_pts(span, lambda x, y: bw + 4)
        half = len(rail) // 2
        line = rail[:half] if side == 1 else rail[half:]
        s.poly(line, None, OUTLINE, 14, closed=False)
        s.poly(line, None, '#a0704a', 6, closed=False)
        for x, y in line[::3]:
            s.rect(x - 5, y - 14, 10, 16, '#a0704a', OUTLINE, 4, rx=2)


def map_clearings(s, stops):
    """A clearing at every stop for its marker."""
    for x, y in stops:
        k = map_depth(y)
        s.ellipse(x, y + 8 * k, 118 * k, 56 * k, OUTLINE, op=0.35)
        s.ellipse(x, y, 112 * k, 50 * k, '#c4a06c', OUTLINE, OUTLINE_W * 0.8)
        s.ellipse(x - 20 * k, y - 12 * k, 70 * k, 22 * k, '#d4b27e')


def map_pebbles(s, r, road, stops):
    """Pebbles along the road's edges, none in a clearing."""
    for i in range(3, len(road) - 3, 4):
        x, y = road[i]
        if near((x, y), stops, 140):
            continue
        a = ribbon_pts(road[i - 1:i + 2], lambda x, y: map_road_width(x, y) + 26)
        p = a[1] if r.random() < 0.5 else a[-2]
        k = map_depth(y)
        s.ellipse(p[0], p[1], 8 * k, 5 * k, '#8f8a84', OUTLINE, 3)


def map_scatter_places(r, gy, stops, road, river):
    """Where trees, bushes and graves go: (x, y, what), none on the road, the river, a stop, the
    gate's crag or the house's hill, and none crowding another."""
    W = MAP_W
    items = []
    gate_box = (2250, 330, W, 700)
    house_box = (0, 860, 330, 1180)
    clusters = [(90, 700, 130), (520, 420, 160), (880, 600, 120), (1180, 560, 120), (1560, 420, 150), (1760, 720, 120),
                (1980, 470, 140), (2450, 900, 170), (700, 1160, 120), (1330, 1140, 110), (2100, 1120, 150), (470, 1100, 90),
                (1900, 1180, 110), (2380, 380, 80), (40, 420, 90)]
    for cx, cy, spread in clusters:
        for i in range(r.randint(5, 9)):
            x, y = cx + r.gauss(0, spread), cy + r.gauss(0, spread * 0.45)
            items.append((x, y, 'tree'))
    for i in range(50):
        items.append((r.uniform(20, W - 20), r.uniform(gy + 40, 1170), 'bush'))
    for i in range(16):
        items.append((r.uniform(1900, 2520), r.uniform(700, 1160), 'grave'))
    rdw, rw = map_road_width, map_river_width
    keep = []
    for x, y, what in items:
        k = map_depth(y)
        if y < gy + 30 or y > 1175 or x < 16 or x > W - 16:
            continue
        if near((x, y), stops, 170 * k + (40 if what == 'tree' else 0)):
            continue
        if near((x, y), road, rdw(x, y) / 2 + 30 * k) or near((x, y), river, rw(x, y) / 2 + 30 * k):
            continue
        if near((x, y - 60 * k), road, rdw(x, y) / 2 + 20) and what == 'tree':
            continue
        if (gate_box[0] < x < gate_box[2] and gate_box[1] < y < gate_box[3]) or \
           (house_box[0] < x < house_box[2] and house_box[1] < y < house_box[3]):
            continue
        if any((x - a) ** 2 + ((y - b) * 2) ** 2 < (50 * k) ** 2 for a, b, _ in keep):
            continue
        keep.append((x, y, what))
    return keep


def map_scatter(s, r, places):
    """The trees, bushes and graves, far ones first; inside the blight trees are dead and bushes bare."""
    for x, y, what in sorted(places, key=lambda t: t[1]):
        k = map_depth(y) * 1.3
        blight = x > 1850 + 0.4 * (y - 400)
        if what == 'tree':
            kind = 'dead' if blight else r.choice(['round', 'round', 'pine'])
            map_tree(s, x, y, k, r, kind)
        elif what == 'bush':
            if blight:
                s.ellipse(x, y, 18 * k, 7 * k, '#4a4252', OUTLINE, 3)
            else:
                map_bush(s, x, y, k * 0.8, r)
        else:
            s.path('M%s %sV%sA%s %s 0 0 1 %s %sV%sZ' % (f(x - 14 * k), f(y), f(y - 26 * k), f(14 * k), f(14 * k), f(x + 14 * k),
                                                       f(y - 26 * k), f(y)), '#7c7788', OUTLINE, OUTLINE_W * 0.7)
            s.line(x - 6 * k, y - 24 * k, x + 6 * k, y - 24 * k, '#5a5668', 3)


def map_gate(s):
    """The gate set in the crag, drawn as on the battlefield at a smaller scale."""
    gx, gy = MAP_GATE
    gs = Svg(GATE_W * PPU, GATE_H * PPU)
    gcx, gbase = gate_frame(gs, rng('map-gate'))
    plank_gate(gs, gcx, gbase, rng('map-gate'))
    kg = 0.44
    s.embed(gs, 'translate(%s %s) scale(%s) translate(%s %s)' % (f(gx), f(gy), f(kg), f(-gcx), f(-gbase)))


def map_house(s, hs, hcx, hbase):
    """The house on its little hill at the road's start."""
    hx, hy = MAP_HOUSE
    s.ellipse(hx + 10, hy + 6, 170, 46, '#5f8048', OUTLINE, OUTLINE_W * 0.8)
    s.ellipse(hx - 10, hy - 8, 120, 20, '#77995a')
    s.embed(hs, 'translate(%s %s) scale(%s) translate(%s %s)' % (f(hx), f(hy), f(MAP_HOUSE_K), f(-hcx), f(-hbase)))


def gen_map():
    r = rng('map')
    W, H = MAP_W, MAP_H
    s = Svg(W, H)
    map_sky(s, r)
    gy = map_land(s)
    map_fields(s, r)
    map_crag(s, r)
    river = map_river(s, gy)
    hs = house_canvas()
    house_body(hs, rng('map-house'))
    hcx, hbase = house_pivot(hs)
    hx, hy = MAP_HOUSE
    door = (hx + (HOUSE_DOOR[0] - hcx) * MAP_HOUSE_K, hy + (HOUSE_DOOR[1] - hbase) * MAP_HOUSE_K)
    stops = [(x * UIX, y * UIX) for x, y in MAP_STOPS]
    road = map_road(s, door, stops)
    map_bridge(s, road, river)
    map_clearings(s, stops)
    map_pebbles(s, r, road, stops)
    map_scatter(s, r, map_scatter_places(r, gy, stops, road, river))
    map_gate(s)
    map_house(s, hs, hcx, hbase)
    # calm bands for the title above and the buttons below
    s.rect(0, H - 360, W, 360, s.lin(0, H - 360, 0, H, [(0, '#1a1c2a', 0), (60, '#1a1c2a', 0.45), (100, '#1a1c2a', 0.7)]))
    ui_emit('map', s, 'campaign map, 1280 x 720 ref px (full screen); stops (marker centres) at %s ref px; '
                      'keep the top 90 and bottom 130 ref px for the title and the buttons'
            % ', '.join('(%d, %d)' % p for p in MAP_STOPS))


NODE_R = 72        # the plaque's rim radius on its 192 x 192 canvas, centred


def plaque(s, face, face_hi, face_lo, rim, rim_hi, rim_lo):
    c = 96
    s.ellipse(c, 176, 62, 12, OUTLINE, op=0.35)
    s.circle(c, c + 8, NODE_R, rim_lo, OUTLINE, OUTLINE_W)
    s.circle(c, c, NODE_R, rim, OUTLINE, OUTLINE_W)
    s.path('M%s %sA%s %s 0 0 1 %s %s' % (f(c - 58), f(c - 24), f(64), f(64), f(c + 20), f(c - 62)), None, rim_hi, 7)
    s.circle(c, c, 56, OUTLINE)
    s.circle(c, c + 3, 52, face_lo)
    s.circle(c, c, 50, face)
    s.path('M%s %sA%s %s 0 0 1 %s %s' % (f(c - 36), f(c - 8), f(38), f(38), f(c - 6), f(c - 38)), None, face_hi, 6)


def gen_map_nodes():
    s = Svg(192, 192)
    plaque(s, '#3a4260', '#56608a', '#262b40', GOLD, GOLD_HI, GOLD_LO)
    ui_emit('map_node', s, 'campaign map stop, open night; 96 x 96 ref px, the plaque centred (rim radius %d ref px); '
                           'the face (radius 25 ref px) is left plain for the night\'s number' % (NODE_R / 2))
    s = Svg(192, 192)
    plaque(s, GOLD, GOLD_HI, GOLD_LO, '#d99a34', '#f3c56a', '#8a5f1c')
    # a pennant on a pole at the top right and a check badge at the bottom right
    s.line(150, 58, 150, 10, OUTLINE, 9)
    s.line(150, 58, 150, 10, '#a0704a', 4)
    s.poly([(152, 12), (186, 22), (152, 34)], RAGE, OUTLINE, OUTLINE_W * 0.7)
    s.poly([(154, 16), (174, 22), (154, 22)], RAGE_HI)
    s.circle(146, 146, 26, '#4f9a4a', OUTLINE, OUTLINE_W)
    s.path('M134 146L143 155L159 136', None, OUTLINE, 13)
    s.path('M134 146L143 155L159 136', None, '#ffffff', 6)
    ui_emit('map_node_won', s, 'campaign map stop, won: gold plaque, pennant and check badge; 96 x 96 ref px, '
                               'same plaque as map_node; the face is left plain for the number')
    s = Svg(192, 192)
    plaque(s, '#5d6378', '#767d94', '#474c5e', '#8a90a2', '#aab0c0', '#5a5f70')
    s.embed(padlock_svg(), 'translate(%s %s) scale(0.78)' % (f(96 - 48 * 0.78), f(98 - 56 * 0.78)))
    ui_emit('map_node_locked', s, 'campaign map stop, locked: grey plaque with the padlock; 96 x 96 ref px')
    s = Svg(256, 256)
    c = 128
    s.circle(c, c, 127, s.rad(c, c, 127, [(0, GOLD, 0), (52, GOLD, 0), (66, '#ffe08a', 0.9), (76, GOLD, 0.55),
                                        (100, GOLD, 0)]))
    s.circle(c, c, 88, None, OUTLINE, 16)
    s.circle(c, c, 88, None, GOLD, 8)
    s.path('M%s %sA88 88 0 0 1 %s %s' % (f(c - 80), f(c - 36), f(c - 10), f(c - 87)), None, '#fff1c2', 3)
    for a in (-135, -45, 45, 135):
        x, y = c + math.cos(math.radians(a)) * 100, c + math.sin(math.radians(a)) * 100
        s.path(star_d(x, y, 16, 5, 4), '#fff6d8', OUTLINE, 3)
    ui_emit('map_node_ring', s, 'glow ring around the selected map stop, 128 x 128 ref px; centre it on the marker\'s '
                                'centre (ring radius 44 ref px, just outside the plaque)')


def padlock_svg():
    s = Svg(96, 112)
    draw_padlock(s)
    return s


# ---- game-over panel ------------------------------------------------------------------------------

def gen_result_panels():
    s = Svg(1440, 1120)
    panel(s, 0, 0, 1440, 1120, 40, lip=12)
    s.rect(24, 24, 1392, 120, SLATE_LO, rx=24)
    s.rect(60, 138, 1320, 5, GOLD, rx=2.5, op=0.8)
    for x, y in ((36, 36), (1404, 36), (36, 1076), (1404, 1076)):
        s.circle(x, y, 9, '#4a5272', SLATE_EDGE, 4)
    ui_emit('panel_large', s, 'large dialog panel (game over), 720 x 560 ref px; header band y 12..72 ref px')
    for name, body, hi, lo, tail, tail_lo, fold, mark in [
            ('ribbon_win', GOLD, GOLD_HI, GOLD_LO, '#d99a34', '#a8741f', '#6e4c14', '#fff1c2'),
            ('ribbon_lose', '#8e3a3a', '#b0574f', '#682a2c', '#5a5f70', '#444857', '#2c2f3a', '#c9a0a0')]:
        s = Svg(1280, 192)
        for side in (1, -1):
            X = (lambda x: x) if side == 1 else (lambda x: 1280 - x)
            s.poly([(X(4), 60), (X(170), 60), (X(170), 180), (X(4), 180), (X(52), 120)], tail, OUTLINE, OUTLINE_W)
            s.poly([(X(12), 160), (X(170), 160), (X(170), 176), (X(8), 176)], tail_lo)
            s.poly([(X(4), 60), (X(170), 60), (X(170), 180), (X(4), 180), (X(52), 120)], None, OUTLINE, OUTLINE_W)
            s.poly([(X(120), 150), (X(170), 180), (X(170), 150)], fold, OUTLINE, OUTLINE_W * 0.8)
        # the band bows up a little: its edges are quadratic curves through the middle's height
        bow = lambda x0, x1, y0, ym: 'Q%s %s %s %s' % (f((x0 + x1) / 2), f(2 * ym - y0), f(x1), f(y0))
        band = 'M110 26' + bow(110, 1170, 26, 12) + 'L1170 160' + bow(1170, 110, 160, 146) + 'Z'
        s.path(band, body, OUTLINE, OUTLINE_W)
        s.path('M114 132' + bow(114, 1166, 132, 118) + 'L1166 156' + bow(1166, 114, 156, 142) + 'Z', lo)
        s.path('M132 36' + bow(132, 1148, 36, 23), None, hi, 10)
        s.path('M140 52' + bow(140, 1140, 52, 38), None, darker(body, 0.15), 3, op=0.6)
        s.path('M140 120' + bow(140, 1140, 120, 106), None, darker(body, 0.15), 3, op=0.6)
        s.path(band, None, OUTLINE, OUTLINE_W)
        for x in (150, 1130):
            if name == 'ribbon_win':
                s.path(star_d(x, 88, 22, 9, 5), mark, OUTLINE, 4)
            else:
                s.circle(x, 88, 10, mark, OUTLINE, 4)
        ui_emit(name, s, 'title banner of the %s, 640 x 96 ref px; the text goes on the band, x 90..550 ref px, '
                'centred on y 42'
                % ('won night (gold: write it dark)' if name == 'ribbon_win' else 'lost night (dark red: write it light)'))
    s = Svg(1200, 500)
    s.rect(0, 0, 1200, 500, SLATE_EDGE, rx=28)
    s.rect(4, 4, 1192, 492, INSET, rx=24)
    s.rect(28, 8, 1144, 10, '#0c0e15', rx=5)
    for i in range(5):
        if i % 2 == 1:
            s.rect(16, i * 100 + 6, 1168, 88, '#1b2030', rx=14)
    for i in range(1, 5):
        s.rect(40, i * 100 - 2, 1120, 3, '#0c0e15', rx=1.5)
        s.rect(40, i * 100 + 1, 1120, 2, '#2a3044', rx=1)
    ui_emit('scoreboard', s, 'inset board for the result lines, 600 x 250 ref px: 5 rows of 50 ref px '
                             '(row i is y 50i..50i+50), separators between them')


# ---- small glyphs (48 x 48 ref px) ----------------------------------------------------------------

def gen_menu_icons():
    s = Svg(96, 96)
    d = 'M16 50L38 72L80 24'
    s.path(d, None, OUTLINE, 28)
    s.path('M16 53L38 75L80 27', None, GOLD_LO, 16)
    s.path(d, None, GOLD, 15)
    s.path('M20 48L38 66', None, GOLD_HI, 5)
    ui_emit('checkmark', s, 'gold check, 48 x 48 ref px')
    for name, flip in (('arrow_right', False), ('arrow_left', True)):
        s = Svg(96, 96)
        X = (lambda x: 96 - x) if flip else (lambda x: x)
        pts = [(X(14), 36), (X(46), 36), (X(46), 14), (X(84), 48), (X(46), 82), (X(46), 60), (X(14), 60)]
        s.poly(pts, TEXT, OUTLINE, OUTLINE_W)
        s.poly([(X(18), 52), (X(50), 52), (X(50), 72), (X(78), 50), (X(84), 48), (X(46), 82), (X(46), 60), (X(14), 60)],
               '#b8b4c8')
        s.poly(pts, None, OUTLINE, OUTLINE_W)
        s.line(X(20), 41, X(40), 41, '#ffffff', 4)
        ui_emit(name, s, 'paging arrow, light on transparent, 48 x 48 ref px')
    s = Svg(96, 96)
    s.rect(14, 10, 48, 78, '#4a5272', OUTLINE, OUTLINE_W, rx=4)
    s.rect(22, 18, 32, 64, '#1b1f2d', rx=2)
    s.poly([(22, 18), (46, 26), (46, 90), (22, 82)], TEXT, OUTLINE, OUTLINE_W * 0.8)
    s.circle(40, 56, 4, OUTLINE)
    s.poly([(52, 42), (70, 42), (70, 30), (90, 50), (70, 70), (70, 58), (52, 58)], GOLD, OUTLINE, OUTLINE_W * 0.8)
    ui_emit('quit', s, 'exit: an open door and an arrow out, 48 x 48 ref px')
    s = Svg(96, 96)
    for sgn in (-1, 1):
        s.path('M%s 26C%s 26 %s 52 %s 56' % (f(48 + sgn * 26), f(48 + sgn * 44), f(48 + sgn * 40), f(48 + sgn * 16)),
               None, OUTLINE, 14)
        s.path('M%s 26C%s 26 %s 52 %s 56' % (f(48 + sgn * 26), f(48 + sgn * 44), f(48 + sgn * 40), f(48 + sgn * 16)),
               None, GOLD_LO, 6)
    s.path('M20 12H76V36C76 56 62 64 48 64C34 64 20 56 20 36Z', GOLD, OUTLINE, OUTLINE_W)
    s.path('M58 16H72V36C72 50 64 58 54 60C62 52 58 40 58 16Z', GOLD_LO)
    s.rect(28, 18, 8, 24, GOLD_HI, rx=4)
    s.rect(40, 62, 16, 14, GOLD_LO, OUTLINE, OUTLINE_W * 0.8)
    s.rect(24, 74, 48, 16, '#6a4a34', OUTLINE, OUTLINE_W, rx=4)
    s.rect(36, 78, 24, 6, GOLD, rx=2)
    s.path(star_d(48, 34, 11, 4.5, 5), GOLD_HI)
    ui_emit('trophy', s, 'leaderboard: a gold cup, 48 x 48 ref px')
    s = Svg(96, 96)
    s.path('M6 18H20L30 62H78', None, OUTLINE, 14)
    s.path('M6 18H20L30 62H78', None, TEXT, 6)
    s.poly([(22, 26), (88, 26), (80, 54), (30, 54)], TEXT, OUTLINE, OUTLINE_W)
    for x in (40, 54, 68):
        s.line(x, 32, x - 1, 48, '#8a90a8', 4)
    for x in (34, 72):
        s.circle(x, 76, 9, '#4a5272', OUTLINE, OUTLINE_W)
        s.circle(x, 76, 3, TEXT)
    ui_emit('cart', s, 'shop: a cart, light, 48 x 48 ref px')
    s = Svg(96, 96)
    s.path(star_d(48, 52, 42, 18, 5), GOLD_LO, OUTLINE, OUTLINE_W)
    s.path(star_d(48, 48, 42, 18, 5), GOLD, OUTLINE, OUTLINE_W)
    pts = [(48 + math.cos(-math.pi / 2 + math.pi * i / 5) * (42 if i % 2 == 0 else 18),
            48 + math.sin(-math.pi / 2 + math.pi * i / 5) * (42 if i % 2 == 0 else 18)) for i in range(10)]
    s.poly([(48, 48), pts[6], pts[7], pts[8]], GOLD_LO)
    s.poly([(48, 48), pts[9], pts[0]], GOLD_HI)
    s.path(star_d(48, 48, 42, 18, 5), None, OUTLINE, OUTLINE_W)
    ui_emit('star', s, 'review: a gold star, 48 x 48 ref px')
    s = Svg(96, 96)
    s.circle(48, 48, 38, '#4f86c6', OUTLINE, OUTLINE_W)
    s.path('M26 26C34 22 42 28 40 36C38 44 46 46 44 54C40 60 30 56 26 48C20 40 20 30 26 26Z', '#6fb65a')
    s.path('M56 18C66 20 74 28 78 36C72 40 66 36 62 42C58 48 66 56 60 62C54 60 52 50 54 42C56 34 50 26 56 18Z', '#6fb65a')
    s.path('M52 70C60 66 70 68 72 74C64 82 56 82 50 80Z', '#6fb65a')
    s.ellipse(48, 48, 16, 38, None, '#2e5c94', 3)
    s.line(10, 48, 86, 48, '#2e5c94', 3)
    s.path('M16 30Q48 38 80 30M16 66Q48 58 80 66', None, '#2e5c94', 3)
    s.path('M22 34A30 30 0 0 1 40 16', None, '#d8ecff', 5)
    s.circle(48, 48, 38, None, OUTLINE, OUTLINE_W)
    ui_emit('globe', s, 'more games: a globe, 48 x 48 ref px')


# ---- tutorial pictures (560 x 260 ref px) ---------------------------------------------------------

TW, TH, TR = 1120, 520, 28      # canvas and corner radius in source px
TGROUND = 410                   # where the little pictures' units stand


def tutor_canvas(sky=True):
    s = Svg(TW, TH)
    if sky:
        s.rect(0, 0, TW, TH, s.lin(0, 0, 0, TGROUND, [(0, '#3b4a7a'), (70, '#a8697a'), (100, '#e08a5a')]), rx=TR)
        s.path(smooth_d([(0, 330), (160, 300), (330, 322), (520, 290), (700, 318), (880, 286), (1120, 312)], False) +
               'L1120 420L0 420Z', '#6a5a82', None, 0, op=0.7)
    else:
        s.rect(0, 0, TW, TH, s.lin(0, 0, 0, TH, [(0, '#2e3550'), (100, '#1d2132')]), rx=TR)
    return s


def tutor_ground(s, top=TGROUND - 18):
    edge = [(x, top + 6 * math.sin(x / 70.0)) for x in range(0, TW + 1, 56)]
    d = smooth_d(edge, False) + 'L%s %sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 0 %sZ' % (
        f(TW), f(TH - TR), f(TR), f(TR), f(TW - TR), f(TH), f(TR), f(TR), f(TR), f(TH - TR))
    s.path(d, '#6b4f36', OUTLINE, OUTLINE_W)
    s.path(smooth_d(edge, False) + 'L%s %sL0 %sZ' % (f(TW), f(top + 34), f(top + 34)), '#5f8a45')
    s.path(smooth_d([(x, y + 30) for x, y in edge], False), None, '#4a6d37', 6)
    s.path(smooth_d(edge, False), None, OUTLINE, OUTLINE_W)
    r = rng('tutor-ground')
    for i in range(14):
        x, y = r.uniform(30, TW - 30), r.uniform(top + 60, TH - 30)
        s.ellipse(x, y, r.uniform(8, 16), r.uniform(5, 8), '#574029')


def tutor_frame(s):
    s.rect(3, 3, TW - 6, TH - 6, None, OUTLINE, OUTLINE_W, rx=TR - 2)
    s.rect(9, 9, TW - 18, TH - 18, None, '#ffffff', 2, rx=TR - 6, op=0.12)


def house_svg():
    hs = house_canvas()
    house_body(hs, rng('basement'))
    return hs, house_pivot(hs)


def gate_svg(broken=False):
    gs = Svg(GATE_W * PPU, GATE_H * PPU)
    r = rng('gate_broken' if broken else 'gate')
    cx, base = gate_frame(gs, r, broken)
    plank_gate(gs, cx, base, r, broken)
    return gs, (cx, base)


def place(s, pic, pivot, x, y, k, flip=False):
    """Draws a picture (Svg, pivot) with its pivot at (x, y), k times its size."""
    s.embed(pic, 'translate(%s %s) scale(%s %s) translate(%s %s)' % (f(x), f(y), f(-k if flip else k), f(k),
                                                                       f(-pivot[0]), f(-pivot[1])))


def icon_svg(fn, w=96, h=96):
    s = Svg(w, h)
    fn(s)
    return s


def chevrons(s, x, y, n, k, col, left=False):
    """Little motion marks: n chevrons pointing the way a group walks."""
    for i in range(n):
        cx = x + (-i if left else i) * 26 * k
        d = -1 if left else 1
        pts = [(cx - d * 10 * k, y - 14 * k), (cx + d * 6 * k, y), (cx - d * 10 * k, y + 14 * k)]
        s.poly(pts, None, OUTLINE, 13 * k, closed=False)
        s.poly(pts, None, col, 6 * k, closed=False)


# seven-segment numerals, drawn as stroked bars: the pictures show prices without any lettering
SEGS = {'0': 'abcdef', '1': 'bc', '2': 'abged', '3': 'abgcd', '4': 'fgbc', '5': 'afgcd', '6': 'afgedc', '7': 'abc',
        '8': 'abcdefg', '9': 'abcdfg', 'x': ''}


def numerals(s, x, y, h, text, col, sw=None, anchor='left'):
    sw = sw or h * 0.2
    w = h * 0.5
    step = w + sw * 1.6
    total = step * len(text) - sw * 1.6
    if anchor == 'centre':
        x -= total / 2
    segs = []
    for i, ch in enumerate(text):
        x0, x1, y0, ym, y1 = x + i * step, x + i * step + w, y, y + h / 2, y + h
        pts = {'a': ((x0, y0), (x1, y0)), 'b': ((x1, y0), (x1, ym)), 'c': ((x1, ym), (x1, y1)),
               'd': ((x0, y1), (x1, y1)), 'e': ((x0, ym), (x0, y1)), 'f': ((x0, y0), (x0, ym)), 'g': ((x0, ym), (x1, ym))}
        segs += [pts[c] for c in SEGS[ch]]
    d = ''.join('M%s %sL%s %s' % (f(a[0]), f(a[1]), f(b[0]), f(b[1])) for a, b in segs)
    s.path(d, None, OUTLINE, sw + 7)
    s.path(d, None, col, sw)


def hire_icon(s, x, y, k, portrait, price, key, trim=GOLD, trim_lo=GOLD_LO, cool=0.0, locked=False, dim=False):
    """One hire icon as the battle shows it: frame, portrait, price and shortcut key (icon px at scale k)."""
    fr = icon_svg(lambda c: draw_iconframe(c, trim, trim_lo), ICON_W * 2, ICON_H * 2)
    s.embed(fr, 'translate(%s %s) scale(%s)' % (f(x), f(y), f(k)))
    ps = Svg(144, 144)
    portrait(ps)
    px, py, pw = [v * 2 * k for v in ICON_PORTRAIT]
    s.embed(ps, 'translate(%s %s) scale(%s)' % (f(x + px), f(y + py), f(pw / 144.0)))
    if dim:
        s.rect(x + px, y + py, pw, pw, INSET, rx=12 * k, op=0.5)
    qx, qy, qw, qh = [v * 2 * k for v in ICON_PRICE]
    numerals(s, x + qx + qw / 2 + 10 * k, y + qy + qh * 0.24, qh * 0.52, price, trim, anchor='centre')
    kx, ky, kr = [v * 2 * k for v in ICON_KEY]
    numerals(s, kx + x, ky + y - kr * 0.5, kr, key, TEXT, sw=kr * 0.22, anchor='centre')
    if cool > 0:
        h = ICON_H * 2 * k * cool
        s.rect(x, y + ICON_H * 2 * k - h, ICON_W * 2 * k, h, '#07080d', rx=min(24 * k, h / 2), op=0.68)
    if locked:
        s.embed(padlock_svg(), 'translate(%s %s) scale(%s)' % (f(x + (ICON_W * 2 * k - 96 * 0.7 * k) / 2), f(y + 40 * k),
                                                                f(0.7 * k)))


def hand_cursor(s, x, y, k, deg=-20):
    """A pointing hand whose fingertip is at (x, y)."""
    s.open('translate(%s %s) scale(%s) rotate(%s)' % (f(x), f(y), f(k), f(deg)))
    d = ('M-8 0C-8 -6 8 -6 8 0V34C12 30 24 30 26 38C30 34 42 36 42 44C48 42 56 46 56 54V78C56 96 44 106 26 106H12'
         'C0 106 -8 100 -14 90L-34 58C-38 50 -28 42 -20 48L-8 60Z')
    s.path(d, '#fdf6ea', OUTLINE, OUTLINE_W)
    for a, b in (((8, 40), (8, 58)), ((26, 40), (26, 60)), ((42, 48), (42, 62))):
        s.line(a[0], a[1], b[0], b[1], '#c9bca8', 4)
    s.close()


def tiny_bomb(s, x, y, k, deg=0):
    s.open('translate(%s %s) scale(%s) rotate(%s) translate(-42 -75)' % (f(x), f(y), f(k), f(deg)))
    s.path('M42 142C24 134 20 104 22 80C24 58 30 44 42 40C54 44 60 58 62 80C64 104 60 134 42 142Z', '#5c6650', OUTLINE, OUTLINE_W)
    s.path('M24 104C34 110 50 110 60 104L61 114C50 120 34 120 23 114Z', '#e0643a', OUTLINE, OUTLINE_W * 0.6)
    s.poly([(34, 44), (22, 10), (40, 24), (42, 40)], '#4b5443', OUTLINE, OUTLINE_W * 0.8)
    s.poly([(50, 44), (62, 10), (44, 24), (42, 40)], '#4b5443', OUTLINE, OUTLINE_W * 0.8)
    s.rect(20, 6, 44, 10, '#6f7a62', OUTLINE, OUTLINE_W * 0.7, rx=4)
    s.close()


def hp_bar(s, x, y, w, h, frac, fill='#66c75a', hi='#9be58a', lo='#3f8f3a'):
    s.rect(x, y, w, h, SLATE, OUTLINE, OUTLINE_W, rx=h / 3)
    s.rect(x + 6, y + 6, w - 12, h - 12, '#0f121c', rx=(h - 12) / 3)
    fw = (w - 12) * frac
    s.rect(x + 6, y + 6, fw, h - 12, fill, rx=(h - 12) / 3)
    s.rect(x + 10, y + 8, fw - 8, (h - 12) * 0.28, hi, rx=3)
    s.rect(x + 8, y + h - 6 - (h - 12) * 0.22, fw - 4, (h - 12) * 0.2, lo, rx=3)


def tutor_field():
    """Picture 0: the field, the house at the left, heroes walking right, zombies coming from the gate."""
    s = tutor_canvas()
    gate, gp = gate_svg()
    place(s, gate, gp, 1000, TGROUND, 0.42)
    tutor_ground(s)
    house, hp = house_svg()
    place(s, house, hp, 150, TGROUND + 4, 0.4)
    for kind, x, sw_ in (('gunman', 300, 12), ('pistolman', 390, -14), ('blademan', 480, 14)):
        draw_unit(s, kind, x, TGROUND + 14, 0.52, sw_)
    for kind, x, sw_ in (('faster', 660, 16), ('zombie1', 760, -12), ('wolf', 870, 10)):
        draw_unit(s, kind, x, TGROUND + 14, 0.52, sw_ if kind != 'wolf' else 0)
    chevrons(s, 360, 200, 3, 1.2, GOLD)
    chevrons(s, 820, 200, 3, 1.2, '#9be05a', left=True)
    tutor_frame(s)
    ui_emit('tutor0', s, 'tutorial picture: the field, the house at the left, heroes walking right, zombies from the gate; '
                         '560 x 260 ref px')


def tutor_hire():
    """Picture 1: the hire icons, portraits with prices, the coin count, one cooling down, one still locked."""
    s = tutor_canvas(sky=False)
    s.rect(40, 30, 260, 70, SLATE_EDGE, rx=35)
    s.rect(44, 34, 252, 62, INSET, rx=31)
    s.embed(icon_svg(draw_coin), 'translate(48 34) scale(0.66)')
    numerals(s, 130, 46, 38, '125', TEXT)
    x0, k = 100, 0.92
    for i, (fn, price) in enumerate([(port_blademan, '20'), (port_pistolman, '40'), (port_bombman, '100'),
                                     (port_gunman, '80'), (port_sawman, '200')]):
        hire_icon(s, x0 + i * 200, 130, k, fn, price, str(i + 1), cool=0.55 if i == 1 else 0, locked=(i == 4), dim=(i == 3))
    hand_cursor(s, 140, 236, 0.85, 30)
    for a in range(4):
        ang = math.radians(-170 + a * 30)
        s.line(140 + math.cos(ang) * 34, 236 + math.sin(ang) * 34, 140 + math.cos(ang) * 50, 236 + math.sin(ang) * 50,
               GOLD, 6)
    s.rect(20, 420, TW - 40, 80, '#3a4a34', rx=20, op=0.7)
    draw_unit(s, 'blademan', 340, 484, 0.4, 14)
    chevrons(s, 420, 440, 3, 0.8, GOLD)
    s.path('M70 350C80 420 180 466 280 466', None, OUTLINE, 16)
    s.path('M70 350C80 420 180 466 280 466', None, GOLD, 6)
    tutor_frame(s)
    ui_emit('tutor1', s, 'tutorial picture: the hire icons (portrait, price, key), the coin count, a cool-down and a lock; '
                         '560 x 260 ref px')


def tutor_strikes():
    """Picture 2: the strikes, paid with the flame points: the tank, the aeroplane's bombs, the squad."""
    s = tutor_canvas()
    tutor_ground(s)
    r = rng('tutor2')
    blast(s, 900, 360, 110, 1, r)
    for kind, x in (('zombie1', 800), ('faster', 1010)):
        draw_unit(s, kind, x, TGROUND + 16, 0.48, 8)
    plane = Svg(PLANE_W, PLANE_H)
    draw_plane(plane)
    s.embed(plane, 'translate(470 40) scale(0.6)')
    s.ellipse(470 + (PLANE_HUB[0] + 4) * 0.6, 40 + PLANE_HUB[1] * 0.6, 5, 42, '#d8dde8', op=0.6)
    tiny_bomb(s, 690, 210, 0.5, -14)
    tiny_bomb(s, 760, 280, 0.5, -20)
    tank = Svg(TANK_W, TANK_H)
    tank_treads(tank, 0)
    tank_hull(tank)
    tank_barrel(tank)
    tank_turret(tank)
    place(s, tank, TANK_PIVOT, 250, TGROUND + 30, 0.5)
    s.path(star_d(250 + (TANK_MUZZLE_PX[0] - TANK_PIVOT[0]) * 0.5 + 20, TGROUND + 30 - (TANK_PIVOT[1] - TANK_MUZZLE_PX[1]) * 0.5,
                  34, 14, 6, 0), FIRE_Y, OUTLINE, OUTLINE_W * 0.8)
    for kind, x in (('gunman', 510), ('pistolman', 580), ('blademan', 650)):
        draw_unit(s, kind, x, TGROUND + 26, 0.44, 12)
    s.rect(28, 26, 250, 96, SLATE_EDGE, rx=30, op=0.92)
    s.rect(32, 30, 242, 88, INSET, rx=26, op=0.92)
    s.embed(icon_svg(draw_rage), 'translate(34 28) scale(0.95)')
    numerals(s, 132, 52, 44, '900', RAGE)
    tutor_frame(s)
    ui_emit('tutor2', s, 'tutorial picture: the flame points and the strikes they pay for (tank, aeroplane bombs, squad); '
                         '560 x 260 ref px')


def tutor_shield(s, sx, sy):
    """The house's shield, centred near (sx, sy) in picture px."""
    d = 'M%s %sH%sV%sC%s %s %s %s %s %sC%s %s %s %s %s %sZ' % (
        f(sx - 52), f(sy - 64), f(sx + 52), f(sy - 4), f(sx + 52), f(sy + 40), f(sx + 24), f(sy + 60), f(sx), f(sy + 76),
        f(sx - 24), f(sy + 60), f(sx - 52), f(sy + 40), f(sx - 52), f(sy - 4))
    s.path(d, '#3f7fd8', OUTLINE, OUTLINE_W)
    s.path('M%s %sV%sC%s %s %s %s %s %s' % (f(sx), f(sy - 58), f(sy + 68), f(sx + 20), f(sy + 54), f(sx + 46), f(sy + 36),
                                          f(sx + 46), f(sy - 4)), '#2c57a8')
    s.path(d, None, GOLD, 8)
    s.path(d, None, OUTLINE, 3)
    s.path(star_d(sx, sy + 4, 26, 10, 5), GOLD, OUTLINE, 4)


def tutor_victory():
    """Picture 3: the gate breaks, the house holds with its shield, crystals are the reward."""
    s = tutor_canvas()
    gate, gp = gate_svg(broken=True)
    place(s, gate, gp, 960, TGROUND, 0.42)
    tutor_ground(s)
    r = rng('tutor3')
    dust_cloud(s, 950, TGROUND + 20, 110, 56, 8, 18, 32, r, op=0.85)
    for (x, y, deg, w) in ((820, 200, -30, 70), (1080, 170, 40, 60), (900, 130, 70, 50)):
        s.open('rotate(%s %s %s)' % (f(deg), f(x), f(y)))
        s.rect(x - w / 2, y - 10, w, 20, Z_WOOD, OUTLINE, OUTLINE_W * 0.8, rx=4)
        s.close()
    house, hp = house_svg()
    place(s, house, hp, 150, TGROUND + 4, 0.4)
    hp_bar(s, 40, 110, 220, 36, 0.8)
    tutor_shield(s, 300, 300)    # a big shield before the house
    for kind, x in (('blademan', 470), ('gunman', 570)):
        draw_unit(s, kind, x, TGROUND + 16, 0.5, 0)
    # the reward: crystals tumbling out, with sparkles
    cr = icon_svg(draw_crystal)
    for x, y, k in ((600, 110, 1.0), (690, 80, 1.3), (800, 116, 0.9)):
        s.embed(cr, 'translate(%s %s) scale(%s)' % (f(x), f(y), f(k)))
    for x, y, rr in ((600, 100, 16), (880, 110, 12), (660, 230, 12), (760, 60, 10), (820, 230, 14)):
        s.path(star_d(x, y, rr, rr * 0.3, 4), '#fff6d8', OUTLINE, 3)
    tutor_frame(s)
    ui_emit('tutor3', s, 'tutorial picture: the gate broken, the house kept by its shield and bar, crystals as the '
                         'reward; 560 x 260 ref px')


def gen_tutor():
    tutor_field()
    tutor_hire()
    tutor_strikes()
    tutor_victory()


# ---- the title ------------------------------------------------------------------------------------

# block letters on a 140-high grid: outer contour first, then any counters (holes)
LETTERS = {
    'G': (100, [[(26, 0), (100, 0), (100, 36), (36, 36), (34, 38), (34, 102), (36, 104), (66, 104), (66, 90), (52, 90),
                 (52, 62), (100, 62), (100, 114), (74, 140), (26, 140), (0, 114), (0, 26)]]),
    'A': (108, [[(30, 0), (78, 0), (108, 140), (70, 140), (65, 114), (43, 114), (38, 140), (0, 140)],
                [(48, 40), (60, 40), (67, 84), (41, 84)]]),
    'T': (92, [[(0, 0), (92, 0), (92, 36), (63, 36), (63, 140), (29, 140), (29, 36), (0, 36)]]),
    'E': (84, [[(0, 0), (84, 0), (84, 34), (34, 34), (34, 53), (74, 53), (74, 87), (34, 87), (34, 106), (84, 106),
                (84, 140), (0, 140)]]),
    'B': (96, [[(0, 0), (72, 0), (94, 20), (94, 54), (82, 68), (96, 82), (96, 118), (74, 140), (0, 140)],
               [(34, 30), (60, 30), (60, 54), (34, 54)], [(34, 84), (62, 84), (62, 110), (34, 110)]]),
    'R': (98, [[(0, 0), (74, 0), (96, 22), (96, 62), (80, 80), (100, 140), (62, 140), (48, 90), (34, 90), (34, 140),
                (0, 140)], [(34, 30), (62, 30), (62, 60), (34, 60)]]),
    'K': (100, [[(0, 0), (34, 0), (34, 52), (62, 0), (100, 0), (62, 68), (102, 140), (62, 140), (34, 90), (34, 140),
                 (0, 140)]]),
}


def letter_d(ch, dy=0.0):
    """One letter as a path; counters wind against the outer contour so they stay open under nonzero fill."""
    w, contours = LETTERS[ch]
    d = ''
    for i, c in enumerate(contours):
        area = sum(c[j][0] * c[(j + 1) % len(c)][1] - c[(j + 1) % len(c)][0] * c[j][1] for j in range(len(c)))
        if (i == 0) != (area > 0):
            c = c[::-1]
        d += poly_d([(x, y + dy) for x, y in c])
    return d


def gen_title():
    W, H = 1920, 480
    s = Svg(W, H)
    word = 'GATEBREAKER'
    k, gap, lift = 1.42, 8, 46
    total = sum(LETTERS[ch][0] for ch in word) + gap * (len(word) - 1)
    half = total * k / 2
    cx0, cy0 = W / 2, 262
    arc = lambda x: cy0 - lift * (1 - ((x - cx0) / half) ** 2)
    slope = lambda x: math.degrees(math.atan(2 * lift * (x - cx0) / half ** 2))
    # the dark plate the word sits on, bowed like the word
    top = [(x, arc(x) - 140 * k / 2 - 26) for x in range(170, W - 169, 58)]
    bot = [(x, arc(x) + 140 * k / 2 + 34) for x in range(W - 170, 169, -58)]
    plate = smooth_d(top, False) + 'L' + smooth_d(bot, False)[1:] + 'Z'
    s.path(plate, SLATE_EDGE, OUTLINE, OUTLINE_W * 2)
    inner_top = [(x, y + 8) for x, y in top[1:-1]]
    inner_bot = [(x, y - 14) for x, y in bot[1:-1]]
    s.path(smooth_d(inner_top, False) + 'L' + smooth_d(inner_bot, False)[1:] + 'Z', SLATE)
    s.path(smooth_d([(x, y + 14) for x, y in top[2:-2]], False), None, SLATE_HI, 6)
    s.path(smooth_d([(x, y - 10) for x, y in bot[1:-1]], False), None, GOLD, 5, op=0.8)
    # a sword behind the word, hilt at the left, point past the last letter
    sy = cy0 + 8
    s.poly([(160, sy - 26), (1836, sy - 22), (1908, sy), (1836, sy + 22), (160, sy + 26)], '#c9d3df', OUTLINE, OUTLINE_W * 1.5)
    s.line(170, sy + 6, 1830, sy + 6, '#8d97a8', 8)
    s.line(170, sy - 12, 1820, sy - 12, '#f4f8fc', 5)
    s.rect(44, sy - 17, 96, 34, '#8a5a36', OUTLINE, OUTLINE_W, rx=8)
    for x in (64, 88, 112):
        s.line(x, sy - 15, x + 8, sy + 15, '#6a4226', 4)
    s.circle(34, sy, 24, GOLD, OUTLINE, OUTLINE_W)
    s.circle(27, sy - 7, 8, GOLD_HI)
    s.rect(134, sy - 84, 38, 168, GOLD, OUTLINE, OUTLINE_W, rx=13)
    s.rect(142, sy - 74, 10, 108, GOLD_HI, rx=5)
    s.circle(153, sy, 11, RAGE, OUTLINE, 4)
    # the letters: a thick outline and a dark extruded side under all of them, then the gold faces
    face = s.lin(0, 0, 0, 140, [(0, '#fbe3a0'), (24, '#fbe3a0'), (24, GOLD), (66, GOLD), (66, '#e3a53a'), (100, '#d08f2c')])
    x = cx0 - half
    places = []
    for ch in word:
        w = LETTERS[ch][0] * k
        mx = x + w / 2
        places.append((ch, mx, arc(mx), slope(mx)))
        x += w + gap * k
    tf = lambda ch, mx, my, a: 'translate(%s %s) rotate(%s) scale(%s) translate(%s -70)' % (
        f(mx), f(my), f(a), f(k), f(-LETTERS[ch][0] / 2))
    for ch, mx, my, a in places:
        s.open(tf(ch, mx, my, a))
        s.path(letter_d(ch, 11), OUTLINE, OUTLINE, 30 / k)
        s.path(letter_d(ch), OUTLINE, OUTLINE, 30 / k)
        s.close()
    for ch, mx, my, a in places:
        s.open(tf(ch, mx, my, a))
        s.path(letter_d(ch, 11), '#8a5a1c')
        s.path(letter_d(ch), face, face, 6 / k)
        s.path(letter_d(ch), None, '#fff4d0', 3 / k, op=0.5)
        s.close()
    for x, y, r_ in ((places[0][1] - 40, places[0][2] - 70, 20), (places[5][1] + 30, places[5][2] - 76, 16),
                     (places[9][1] + 26, places[9][2] - 72, 18)):
        s.path(star_d(x, y, r_, r_ * 0.3, 4), '#ffffff', OUTLINE, 3)
    ui_emit('title_logo', s, 'the game\'s name as gold block lettering on a slate plate with a sword behind, '
                           '960 x 240 ref px')


def gen_menus():
    gen_title()
    gen_map()
    gen_map_nodes()
    gen_tutor()
    gen_result_panels()
    gen_menu_icons()


def gen_ui():
    gen_ui_panels()
    gen_ui_buttons()
    gen_ui_icons()
    gen_portraits()
    gen_menus()


# ----------------------------------------------------------------------------------------------

GROUPS = {'field': gen_field, 'projectiles': gen_projectiles, 'effects': gen_effects,
          'strikes': gen_strikes, 'ui': gen_ui}


def image_data(groups=tuple(GROUPS)):
    """What the other tools read of the images the named groups draw, by image name ('field/gate'):
    w_px, h_px, pivot (a fraction of the size from the bottom-left, as the game's Sprite takes it),
    units or ref_px, and place (the world point a field piece's pivot sits at) where it has one.
    Draws the groups afresh, so the numbers are those of the files gen_art writes; the groups that
    draw battle units (ui) read their parts from UNIT_SPRITES."""
    first = len(IMAGES)
    for g in groups:
        GROUPS[g]()
    return {n: m for n, _, m in IMAGES[first:]}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    add_root_options(ap, reads='the battle units\' part images')
    ap.add_argument('--table', action='store_true', help='print the size/pivot table instead of writing files')
    ap.add_argument('--manifest', help='also write the size/pivot data of every image as JSON')
    ap.add_argument('--update-doc', action='store_true',
                    help='rewrite the image table in docs/art-field.md (between its image-table markers)')
    ap.add_argument('groups', nargs='*', help='only these groups: ' + ', '.join(GROUPS))
    a = ap.parse_args()
    global UNIT_SPRITES
    UNIT_SPRITES = os.path.join(a.assets, 'sprites')
    for g in (a.groups or GROUPS):
        GROUPS[g]()
    if a.table:
        print_table()
        return
    if a.update_doc:
        update_doc()
        return
    for name, svg, meta in IMAGES:
        check(name, svg.text())
    sprites = os.path.join(a.out, 'sprites')
    for name, svg, meta in IMAGES:
        write_text(os.path.join(sprites, name + '.svg'), svg.text())
    if a.manifest:
        write_text(a.manifest, json.dumps({n: m for n, _, m in IMAGES}, indent=1, sort_keys=True))
    print('wrote %d images under %s' % (len(IMAGES), os.path.normpath(sprites)), file=sys.stderr)


ALLOWED = {'svg', 'defs', 'linearGradient', 'radialGradient', 'stop', 'g', 'path', 'rect', 'circle', 'ellipse'}


def check(name, text):
    """Refuses anything the game's SVG reader would drop or draw wrongly."""
    import re
    for tag in re.findall(r'<([a-zA-Z]+)', text):
        if tag not in ALLOWED:
            raise SystemExit('%s: <%s> is not drawn by the game' % (name, tag))
    for g in re.findall(r'<g[ >][^>]*', text):
        if 'opacity' in g:
            raise SystemExit('%s: opacity on a group is ignored by the game' % name)
    for grad in re.findall(r'<(?:linear|radial)Gradient[^>]*>', text):
        if 'gradientUnits="userSpaceOnUse"' not in grad:
            raise SystemExit('%s: gradients need userSpaceOnUse coordinates' % name)
    for m in re.findall(r'url\(#([^)]+)\)', text):
        if ('id="%s"' % m) not in text:
            raise SystemExit('%s: missing gradient %s' % (name, m))


DOC = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'docs', 'art-field.md')
BEGIN, END = '<!-- image-table:begin -->', '<!-- image-table:end -->'


def update_doc():
    import io
    import contextlib
    buf = io.StringIO()
    with contextlib.redirect_stdout(buf):
        print_table()
    head, rest = read_text(DOC).split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    write_text(DOC, head + BEGIN + '\n' + buf.getvalue() + END + tail)
    print('updated', os.path.normpath(DOC), file=sys.stderr)


def print_table():
    print('| image | pixels | size | pivot | place | notes |')
    print('|---|---|---|---|---|---|')
    for name, svg, m in IMAGES:
        size = ('%g x %g ref px' % tuple(m['ref_px'])) if m['ui'] else ('%.3g x %.3g units' % tuple(m['units']))
        place = ('(%g, %g)' % tuple(m['place'])) if 'place' in m else ''
        print('| %s | %dx%d | %s | (%g, %g) | %s | %s |' % (name, m['w_px'], m['h_px'], size, m['pivot'][0], m['pivot'][1],
                                                            place, m['note']))


if __name__ == '__main__':
    main()
