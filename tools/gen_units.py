#!/usr/bin/env python3
"""Draws the battle units as posable rigs and writes everything that follows from the drawings.

Writes, under assets/:
  sprites/units/<kind>/<part>.svg   one image per rig part, drawn at 360 px per world unit
  sprites/units/<kind>/rig.json     the parts in drawing order, their pivots and joint positions
  sprites/units/shadow.svg          the soft ground shadow every unit stands on
  sprites/debris/<kind>/*.svg       the pieces a unit bursts into, plus pieces.json
  sprites/effects/blood1..4.svg     flat blood splats
  anim/units/<kind>.json            the animation controller of each kind (walk or run, attack, idle)

Standard library only. The output is deterministic: the same script writes the same bytes.
See docs/art.md for the formats and for how to regenerate.

Drawing coordinates: SVG pixels, y down, origin on the ground between the unit's feet. Every unit is
designed facing forward (+x); zombies are mirrored while drawing, so that the light still falls from
the upper left of the screen on every unit.
"""
import argparse
import json
import math
import os
import sys

from artlib import HERO_TONES, OUTLINE, OUTLINE_W, PPU, add_root_options, mix, num, svg_document, write_text

THIN = 4.0                  # inner detail lines, source pixels
LIGHT = (-0.5, -0.866)      # towards the light, SVG coordinates (upper left)


# ----------------------------------------------------------------------------------------------
# Colour
# ----------------------------------------------------------------------------------------------

class Tone:
    """One colour with its shadow and highlight tone."""

    def __init__(self, base, shadow=None, hi=None):
        self.base = base
        self.shadow = shadow or mix(mix(base, "#000000", 0.18), "#3a2a5a", 0.22)
        self.hi = hi or mix(base, "#fff8e8", 0.38)


def tone(key):
    """One of the heroes' tones (artlib.HERO_TONES), which the portraits in gen_art share."""
    return Tone(*HERO_TONES[key])


# ----------------------------------------------------------------------------------------------
# Geometry
# ----------------------------------------------------------------------------------------------

def fmt(v):
    """Coordinates of the rig parts carry one decimal (a tenth of a source pixel)."""
    return num(v, 1)


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def rot_pt(p, c, deg):
    """Rotates p about c by deg, clockwise on screen (SVG rotate convention, y down)."""
    r = math.radians(deg)
    dx, dy = p[0] - c[0], p[1] - c[1]
    return (c[0] + dx * math.cos(r) - dy * math.sin(r), c[1] + dx * math.sin(r) + dy * math.cos(r))


def centroid(pts):
    return (sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts))


def clip_convex(subject, clip):
    """Sutherland-Hodgman: the part of polygon `subject` inside the convex polygon `clip`."""
    def inside(p, a, b, sgn):
        return sgn * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) >= 0

    def cross_pt(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if abs(den) < 1e-9:
            return q
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    area = sum(clip[i][0] * clip[(i + 1) % len(clip)][1] - clip[(i + 1) % len(clip)][0] * clip[i][1]
               for i in range(len(clip)))
    sgn = 1 if area > 0 else -1
    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i], clip[(i + 1) % len(clip)]
        inp, out = out, []
        if not inp:
            break
        s = inp[-1]
        for e in inp:
            if inside(e, a, b, sgn):
                if not inside(s, a, b, sgn):
                    out.append(cross_pt(s, e, a, b))
                out.append(e)
            elif inside(s, a, b, sgn):
                out.append(cross_pt(s, e, a, b))
            s = e
    return out


class Shape:
    """A closed outline that can be filled, stroked and shrunk towards a point (for the tones)."""

    def outline(self):
        raise NotImplementedError

    def scaled(self, p, k):
        raise NotImplementedError

    def d(self):
        pts = self.outline()
        return "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts) + " Z"

    def element(self, attrs):
        return '<path d="%s"%s/>' % (self.d(), attrs)


class Ellipse(Shape):
    def __init__(self, c, rx, ry=None, rot=0.0):
        self.c, self.rx, self.ry, self.rot = c, rx, (rx if ry is None else ry), rot

    def outline(self, n=40):
        pts = []
        for i in range(n):
            a = 2 * math.pi * i / n
            p = (self.c[0] + self.rx * math.cos(a), self.c[1] + self.ry * math.sin(a))
            pts.append(rot_pt(p, self.c, self.rot))
        return pts

    def scaled(self, p, k):
        return Ellipse(lerp(p, self.c, k), self.rx * k, self.ry * k, self.rot)

    def element(self, attrs):
        if abs(self.rx - self.ry) < 1e-6:
            return '<circle cx="%s" cy="%s" r="%s"%s/>' % (fmt(self.c[0]), fmt(self.c[1]), fmt(self.rx), attrs)
        tr = ''
        if abs(self.rot) > 1e-6:
            tr = ' transform="rotate(%s %s %s)"' % (fmt(self.rot), fmt(self.c[0]), fmt(self.c[1]))
        return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s%s/>' % (
            fmt(self.c[0]), fmt(self.c[1]), fmt(self.rx), fmt(self.ry), tr, attrs)


class Poly(Shape):
    """A polygon with rounded corners (radius r, quadratic corners)."""

    def __init__(self, pts, r=0.0):
        self.pts, self.r = list(pts), r

    def _corners(self):
        n = len(self.pts)
        res = []
        for i in range(n):
            p0, p1, p2 = self.pts[i - 1], self.pts[i], self.pts[(i + 1) % n]
            l1 = math.dist(p0, p1)
            l2 = math.dist(p1, p2)
            r = min(self.r, 0.45 * l1, 0.45 * l2)
            a = lerp(p1, p0, r / l1) if l1 > 0 else p1
            b = lerp(p1, p2, r / l2) if l2 > 0 else p1
            res.append((a, p1, b))
        return res

    def outline(self):
        if self.r <= 0:
            return list(self.pts)
        pts = []
        for a, c, b in self._corners():
            for j in range(6):
                t = j / 5.0
                pts.append(((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * c[0] + t * t * b[0],
                            (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * c[1] + t * t * b[1]))
        return pts

    def d(self):
        if self.r <= 0:
            return Shape.d(self)
        cs = self._corners()
        out = "M%s %s" % (fmt(cs[0][2][0]), fmt(cs[0][2][1]))
        for a, c, b in cs[1:] + cs[:1]:
            out += " L%s %s Q%s %s %s %s" % (fmt(a[0]), fmt(a[1]), fmt(c[0]), fmt(c[1]), fmt(b[0]), fmt(b[1]))
        return out + " Z"

    def scaled(self, p, k):
        return Poly([lerp(p, q, k) for q in self.pts], self.r * k)


class Capsule(Shape):
    """The hull of two circles: a limb from a (radius ra) to b (radius rb)."""

    def __init__(self, a, b, ra, rb=None):
        self.a, self.b, self.ra, self.rb = a, b, ra, (ra if rb is None else rb)

    def outline(self, n=14):
        L = math.dist(self.a, self.b)
        if L < 1e-6:
            return Ellipse(self.a, max(self.ra, self.rb)).outline()
        ux, uy = (self.b[0] - self.a[0]) / L, (self.b[1] - self.a[1]) / L
        nx, ny = -uy, ux
        phi = math.asin(max(-0.99, min(0.99, (self.ra - self.rb) / L)))

        def at(c, r, th):
            return (c[0] + r * (ux * math.cos(th) + nx * math.sin(th)),
                    c[1] + r * (uy * math.cos(th) + ny * math.sin(th)))
        top = math.pi / 2 + phi
        pts = [at(self.b, self.rb, top - 2 * top * i / n) for i in range(n + 1)]
        sweep = math.pi - 2 * phi
        pts += [at(self.a, self.ra, -top - sweep * i / n) for i in range(n + 1)]
        return pts

    def scaled(self, p, k):
        return Capsule(lerp(p, self.a, k), lerp(p, self.b, k), self.ra * k, self.rb * k)


class Free(Shape):
    """Any outline given as points (not shrunk for tones: use flat fills)."""

    def __init__(self, pts):
        self.pts = list(pts)

    def outline(self):
        return list(self.pts)

    def scaled(self, p, k):
        return Free([lerp(p, q, k) for q in self.pts])


def smooth_closed(pts, samples=6):
    """A closed Catmull-Rom curve through pts, as points."""
    out = []
    n = len(pts)
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        for j in range(samples):
            t = j / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in (0, 1)))
    return out


def tapered(p0, c, p1, w0, w1, n=12):
    """The outline of a stroke along a quadratic curve whose half-width runs from w0 to w1."""
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0]
        y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1]
        dx = 2 * (1 - t) * (c[0] - p0[0]) + 2 * t * (p1[0] - c[0])
        dy = 2 * (1 - t) * (c[1] - p0[1]) + 2 * t * (p1[1] - c[1])
        L = math.hypot(dx, dy) or 1.0
        w = w0 + (w1 - w0) * t
        left.append((x - dy / L * w, y + dx / L * w))
        right.append((x + dy / L * w, y - dx / L * w))
    cap0 = [(p0[0] - (c[0] - p0[0]) / (math.dist(p0, c) or 1) * w0 * 0.8, p0[1] - (c[1] - p0[1]) / (math.dist(p0, c) or 1) * w0 * 0.8)]
    cap1 = [(p1[0] + (p1[0] - c[0]) / (math.dist(p1, c) or 1) * w1 * 0.8, p1[1] + (p1[1] - c[1]) / (math.dist(p1, c) or 1) * w1 * 0.8)]
    return cap0 + left + cap1 + right[::-1]


# ----------------------------------------------------------------------------------------------
# Elements: an SVG string and the points that bound it
# ----------------------------------------------------------------------------------------------

class Elem:
    def __init__(self, svg, pts, pad=0.0):
        self.svg, self.pts, self.pad = svg, pts, pad


def _attrs(fill=None, stroke=None, sw=None, op=None, sop=None, cap=False):
    a = ' fill="%s"' % (fill if fill else "none")
    if op is not None and fill:
        a += ' fill-opacity="%s"' % num(op)
    if stroke:
        a += ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, fmt(sw if sw else OUTLINE_W))
        if cap:
            a += ' stroke-linecap="round"'
        if sop is not None:
            a += ' stroke-opacity="%s"' % num(sop)
    return a


def fill(shape, colour, op=None):
    return [Elem(shape.element(_attrs(fill=colour, op=op)), shape.outline())]


def stroke(shape, colour=OUTLINE, sw=OUTLINE_W, op=None):
    return [Elem(shape.element(_attrs(stroke=colour, sw=sw, sop=op)), shape.outline(), sw / 2)]


def flat(shape, colour, line=OUTLINE_W, op=None, ink=OUTLINE):
    """Filled and outlined in one element."""
    els = [Elem(shape.element(_attrs(fill=colour, op=op, stroke=ink if line else None, sw=line,
                                      sop=op if op is not None and op < 1 else None)),
                shape.outline(), line / 2)]
    return els


def support(pts, direction):
    best = max(pts, key=lambda p: p[0] * direction[0] + p[1] * direction[1])
    return best


def shaded(shape, tone, line=OUTLINE_W, k=0.8, hl=0.32, op=None, ink=OUTLINE, light=LIGHT):
    """Shadow tone underneath, base tone shrunk towards the lit edge, a small highlight, outline."""
    pts = shape.outline()
    c = centroid(pts)
    p = support(pts, light)
    p = lerp(p, c, 0.04)
    els = fill(shape, tone.shadow, op) + fill(shape.scaled(p, k), tone.base, op)
    if hl:
        q = lerp(p, c, 0.22)
        els += fill(shape.scaled(q, hl), tone.hi, op)
    if line:
        els += stroke(shape, ink, line, op if op is not None and op < 1 else None)
    return els


def line_path(pts, colour=OUTLINE, sw=THIN, op=None, closed=False):
    d = "M" + " L".join("%s %s" % (fmt(x), fmt(y)) for x, y in pts) + (" Z" if closed else "")
    a = ' fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (colour, fmt(sw))
    if op is not None:
        a += ' stroke-opacity="%s"' % num(op)
    return Elem('<path d="%s"%s/>' % (d, a), list(pts), sw / 2)


def curve_path(p0, c, p1, colour=OUTLINE, sw=THIN, op=None):
    """A quadratic curve stroke (mouths, brows, creases)."""
    d = "M%s %s Q%s %s %s %s" % (fmt(p0[0]), fmt(p0[1]), fmt(c[0]), fmt(c[1]), fmt(p1[0]), fmt(p1[1]))
    a = ' fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"' % (colour, fmt(sw))
    if op is not None:
        a += ' stroke-opacity="%s"' % num(op)
    return Elem('<path d="%s"%s/>' % (d, a), [p0, c, p1], sw / 2)


# ----------------------------------------------------------------------------------------------
# Parts and rigs
# ----------------------------------------------------------------------------------------------

class Pen:
    """Maps a unit's forward-facing design coordinates to the image (mirrored for left-facing units)."""

    def __init__(self, facing):
        self.f = facing

    def P(self, p):
        return (self.f * p[0], p[1])

    def ell(self, c, rx, ry=None, rot=0.0):
        return Ellipse(self.P(c), rx, ry, self.f * rot)

    def poly(self, pts, r=0.0):
        return Poly([self.P(p) for p in pts], r)

    def cap(self, a, b, ra, rb=None):
        return Capsule(self.P(a), self.P(b), ra, rb)

    def free(self, pts):
        return Free([self.P(p) for p in pts])

    def smooth(self, pts, samples=6):
        return Free([self.P(p) for p in smooth_closed(pts, samples)])

    def line(self, pts, colour=OUTLINE, sw=THIN, op=None, closed=False):
        return line_path([self.P(p) for p in pts], colour, sw, op, closed)

    def curve(self, p0, c, p1, colour=OUTLINE, sw=THIN, op=None):
        return curve_path(self.P(p0), self.P(c), self.P(p1), colour, sw, op)

    def clip(self, subject, shape):
        """The part of a local polygon inside a (convex) shape, as a Free shape."""
        return Free(clip_convex([self.P(p) for p in subject], shape.outline()))


class Part:
    def __init__(self, name, joint, parent="hip", fx=False, note=""):
        self.name = name
        self.joint = joint          # local design coordinates (forward +x, y down)
        self.parent = parent        # rig node the part hangs from ("hip" is the rig's root node)
        self.fx = fx                # a strike effect: hidden except on the striking frame
        self.note = note            # what the joint is, for the rig file
        self.els = []
        self.bounds = None

    def add(self, *groups):
        for g in groups:
            if isinstance(g, Elem):
                self.els.append(g)
            else:
                self.els.extend(g)
        return self


class Rig:
    def __init__(self, kind, facing, hip, height_hint):
        self.kind = kind
        self.facing = facing
        self.pen = Pen(facing)
        self.hip = hip              # local position of the root node (the hips, or the body's centre)
        self.parts = []
        self.height_hint = height_hint
        self.grips = []             # (arm, weapon): the arm's hand stays on the weapon it holds

    def part(self, name, joint, parent="hip", fx=False, note=""):
        p = Part(name, joint, parent, fx, note)
        self.parts.append(p)
        return p

    def get(self, name):
        for p in self.parts:
            if p.name == name:
                return p
        raise KeyError(name)

    def joint_world(self, name):
        """Image coordinates (mirrored, y down) of a node's joint."""
        j = self.hip if name == "hip" else self.get(name).joint
        return self.pen.P(j)


def bounds_of(els, extra=(), margin=2.0):
    xs, ys = [], []
    for e in els:
        for x, y in e.pts:
            xs += [x - e.pad, x + e.pad]
            ys += [y - e.pad, y + e.pad]
    for x, y in extra:
        xs.append(x)
        ys.append(y)
    x0 = math.floor(min(xs) - margin)
    y0 = math.floor(min(ys) - margin)
    x1 = math.ceil(max(xs) + margin)
    y1 = math.ceil(max(ys) + margin)
    return x0, y0, x1 - x0, y1 - y0


def svg_doc(els, box):
    x0, y0, w, h = box
    return svg_document(w, h, [e.svg for e in els], origin=(x0, y0), prolog=False)


# ----------------------------------------------------------------------------------------------
# Shared body pieces
# ----------------------------------------------------------------------------------------------

SKIN = tone("skin")
BOOT = Tone("#5a3b2a")
STEEL = tone("steel")
DARKSTEEL = tone("darksteel")
WOOD = tone("wood")
GOLD = tone("gold")


def circle_pt(c, r, deg):
    """Point on a circle at deg (counter-clockwise on screen, 0 = forward)."""
    a = math.radians(deg)
    return (c[0] + r * math.cos(a), c[1] - r * math.sin(a))


def leg(rig, name, jx, hip_y, trouser, boot=BOOT, width=12, foot=19, shoe_h=22, note="hip"):
    """A straight leg: trouser from the hip down, a boot on the ground pointing forward."""
    pen = rig.pen
    p = rig.part(name, (jx, hip_y), "hip", note=note)
    p.add(shaded(pen.cap((jx, hip_y - 2), (jx + 1, -shoe_h + 6), width, width - 1), trouser))
    p.add(shaded(pen.poly([(jx - width, -shoe_h), (jx + foot - 12, -shoe_h), (jx + foot, -shoe_h + 12),
                           (jx + foot, 0), (jx - width, 0)], 6), boot))
    return p


def arm(rig, name, shoulder, hand, sleeve, skin=SKIN, width=10, sleeve_to=0.5, hand_r=10, parent="torso",
        note="shoulder"):
    """A straight arm: the sleeve from the shoulder, the bare forearm, a round hand."""
    pen = rig.pen
    p = rig.part(name, shoulder, parent, note=note)
    elbow = lerp(shoulder, hand, sleeve_to)
    if sleeve_to < 1:
        p.add(shaded(pen.cap(lerp(shoulder, hand, sleeve_to - 0.1), hand, width - 1, width - 2), skin))
    p.add(shaded(pen.cap(shoulder, elbow, width, width - 0.5), sleeve))
    p.add(shaded(pen.ell(hand, hand_r), skin, hl=0))
    p.tip = hand
    return p


def eyes(pen, c, spacing=15, rx=4.5, ry=7.0, colour=OUTLINE, glint=True, y=0):
    els = []
    for i, dx in enumerate((0, spacing)):
        e = pen.ell((c[0] + dx, c[1] + y), rx * (0.9 if i == 0 else 1), ry * (0.95 if i == 0 else 1))
        els += fill(e, colour)
        if glint:
            els += fill(pen.ell((c[0] + dx + 1.5, c[1] + y - 2.5), 1.7), "#ffffff")
    return els


def head_base(pen, c, r, skin=SKIN, nose=True, nose_r=7):
    els = []
    els += shaded(pen.ell(c, r), skin, k=0.82, hl=0.3)
    if nose:
        els += shaded(pen.ell((c[0] + r - 1, c[1] + 8), nose_r + 1, nose_r), skin, hl=0)
    return els


def ear(pen, c, skin=SKIN, rx=6, ry=9):
    els = shaded(pen.ell(c, rx, ry), skin, line=3.5, hl=0, ink=mix(skin.shadow, OUTLINE, 0.45))
    els.append(pen.curve((c[0] - 1, c[1] - 4), (c[0] + 3, c[1]), (c[0] - 1, c[1] + 4), skin.shadow, 3))
    return els


def neck(pen, top, w=8, skin=SKIN):
    return shaded(pen.cap((top[0], top[1] - 6), (top[0], top[1] + 12), w), skin, hl=0)


def slash_arc(pen, c, r, d0, d1, thick, core="#ffffff", edge="#a9dcff", n=20):
    """A crescent swept about c from d0 to d1 degrees: the trail of a blade."""
    outer = [circle_pt(c, r, d0 + (d1 - d0) * i / n) for i in range(n + 1)]
    inner = []
    for i in range(n, -1, -1):
        t = i / n
        inner.append(circle_pt(c, r - thick * math.sin(math.pi * t) ** 0.8, d0 + (d1 - d0) * t))
    pts = [pen.P(p) for p in outer + inner]
    els = fill(Free(pts), edge, 0.75)
    inner2 = []
    for i in range(n, -1, -1):
        t = i / n
        inner2.append(circle_pt(c, r - 3 - thick * 0.55 * math.sin(math.pi * t) ** 0.8, d0 + (d1 - d0) * t))
    outer2 = [circle_pt(c, r - 3, d0 + (d1 - d0) * i / n) for i in range(n + 1)]
    els += fill(Free([pen.P(p) for p in outer2 + inner2]), core, 0.9)
    return els


def muzzle_flash(pen, tip, size, angle=0.0, core="#fff6c8", mid="#ffd23f", outer="#ff8a2a"):
    """A star-shaped burst at a barrel's end, pointing along angle (degrees up from forward)."""
    a0 = math.radians(angle)

    def place(x, y):           # local flash frame (+x along the barrel) to design coordinates
        return (tip[0] + x * math.cos(a0) + y * math.sin(a0), tip[1] - x * math.sin(a0) + y * math.cos(a0))

    def star(scale, n=7):
        pts = []
        for i in range(2 * n):
            a = math.pi * i / n
            rr = size * scale * (1.0 if i % 2 == 0 else 0.45)
            x = math.cos(a) * rr * (1.5 if math.cos(a) > 0 else 0.6)
            y = math.sin(a) * rr * 0.85
            pts.append(place(size * 0.5 + x, y))
        return pts
    els = flat(pen.free(star(1.0)), outer, line=3, ink="#c2451f")
    els += fill(pen.free(star(0.7)), mid)
    els += fill(pen.ell(place(size * 0.45, 0), size * 0.36, size * 0.26, -angle), core)
    return els


# ----------------------------------------------------------------------------------------------
# Heroes (facing right)
# ----------------------------------------------------------------------------------------------

HIP_Y = -48          # hip height of a hero, source px above the ground
SHOULDER_Y = -98


def hero_frame(kind, trouser, boot=BOOT, leg_w=12, spread=7, hip_y=HIP_Y, foot=19):
    rig = Rig(kind, +1, (0, hip_y), 200)
    leg(rig, "back_leg", -spread, hip_y, trouser, boot, leg_w, foot)
    leg(rig, "front_leg", spread, hip_y, trouser, boot, leg_w, foot)
    return rig


def tunic_torso(rig, tone, pts, r=12, belt=None, belt_y=(-58, -47), buckle=GOLD, neck_top=(4, -112), skin=SKIN,
                note="hips"):
    pen = rig.pen
    t = rig.part("torso", rig.hip, "hip", note=note)
    t.add(neck(pen, neck_top, 8, skin))
    body = pen.poly(pts, r)
    t.add(shaded(body, tone, k=0.8, hl=0.3))
    if belt:
        y0, y1 = belt_y
        band = pen.clip([(-60, y0), (60, y0), (60, y1), (-60, y1)], body)
        t.add(fill(band, belt.base))
        t.add(fill(pen.clip([(-60, y1 - 3), (60, y1 - 3), (60, y1), (-60, y1)], body), belt.shadow))
        t.add(stroke(band, OUTLINE, THIN))
        if buckle:
            xs = max(p[0] for p in pts) - 14
            t.add(shaded(pen.poly([(xs - 6, y0 - 2), (xs + 6, y0 - 2), (xs + 6, y1 + 2), (xs - 6, y1 + 2)], 2),
                         buckle, line=THIN, hl=0))
        t.add(stroke(body))
    return t


def blademan():
    tunic = tone("blademan.tunic")
    trouser = Tone("#3a3f66")
    belt = Tone("#6b4629")
    rig = hero_frame("blademan", trouser)
    pen = rig.pen
    arm(rig, "back_arm", (-8, SHOULDER_Y), (-12, -60), tunic, width=10, sleeve_to=0.45)
    tunic_torso(rig, tunic, [(-27, -33), (28, -33), (23, -110), (-22, -110)], belt=belt)
    t = rig.get("torso")
    # tunic hem split and collar
    t.add(pen.line([(6, -33), (4, -45)], tunic.shadow, 3))
    t.add(pen.curve((-8, -108), (5, -100), (17, -108), tunic.shadow, 3))

    h = rig.part("head", (4, -106), "torso", note="neck")
    c = (7, -146)
    # headband tails blowing back, behind the head
    red = tone("blademan.headband")
    h.add(shaded(pen.poly([(-30, -158), (-62, -168), (-70, -154), (-34, -146)], 4), red, line=OUTLINE_W, hl=0))
    h.add(shaded(pen.poly([(-30, -150), (-58, -140), (-60, -126), (-32, -140)], 4), red, line=OUTLINE_W, hl=0))
    h.add(head_base(pen, c, 40))
    hair = tone("blademan.hair")
    spikes = [(-38, -140), (-50, -160), (-34, -166), (-42, -190), (-20, -184), (-16, -202), (0, -188), (10, -200),
              (22, -184), (40, -178), (44, -160), (30, -166), (20, -160), (8, -168), (-2, -160), (-8, -148),
              (-12, -134), (-18, -120), (-30, -120), (-40, -130)]
    h.add(shaded(pen.poly(spikes, 3), hair, k=0.82, hl=0.3))
    band = pen.clip([(-60, -166), (60, -172), (60, -160), (-60, -154)], pen.ell(c, 40.5))
    h.add(fill(band, red.base))
    h.add(fill(pen.clip([(-60, -158), (60, -164), (60, -160), (-60, -154)], pen.ell(c, 40.5)), red.shadow))
    h.add(stroke(band, OUTLINE, THIN))
    h.add(ear(pen, (-5, -138)))
    h.add(eyes(pen, (24, -142), 15))
    h.add(pen.curve((18, -155), (24, -158), (30, -154), OUTLINE, 3.5))
    h.add(pen.curve((34, -155), (39, -158), (44, -154), OUTLINE, 3.5))
    h.add(pen.curve((26, -124), (33, -120), (39, -125), OUTLINE, 3.5))

    arm(rig, "front_arm", (9, SHOULDER_Y), (16, -60), tunic, width=10, sleeve_to=0.45)
    hand = (16, -60)
    w = rig.part("weapon", hand, "front_arm", note="hand (grip)")
    ang = 38.0
    def along(d, side=0.0):
        a = math.radians(ang)
        return (hand[0] + d * math.cos(a) - side * math.sin(a), hand[1] - d * math.sin(a) - side * math.cos(a))
    w.add(shaded(pen.cap(along(-16), along(6), 5), WOOD, line=OUTLINE_W, hl=0))
    w.add(shaded(pen.ell(along(-19), 6.5), GOLD, hl=0))
    w.add(shaded(pen.poly([along(9, -7), along(96, -5), along(112, 0), along(96, 6), along(9, 7)], 2), STEEL, k=0.75))
    w.add(pen.line([along(14, 0), along(92, 0)], STEEL.shadow, 2.5))
    w.add(shaded(pen.poly([along(4, -15), along(12, -15), along(12, 15), along(4, 15)], 3), GOLD, hl=0))
    # the hand closes over the grip
    w.add(shaded(pen.ell(hand, 10), SKIN, hl=0))
    s = rig.part("slash", (40, -95), "hip", fx=True, note="strike arc (shown on the striking frame)")
    s.add(slash_arc(pen, (16, -92), 104, 95, -40, 30))
    return rig


def ray(o, ang, d, side=0.0):
    """The point d along a direction ang degrees up from forward, side to its left (upwards for ang 0)."""
    a = math.radians(ang)
    return (o[0] + d * math.cos(a) - side * math.sin(a), o[1] - d * math.sin(a) - side * math.cos(a))


def frame_pts(o, ang, pts):
    return [ray(o, ang, x, y) for x, y in pts]


def pistolman():
    shirt = tone("pistolman.shirt")
    trouser = Tone("#6c5a3d")
    skin = tone("pistolman.skin")
    rig = hero_frame("pistolman", trouser)
    pen = rig.pen
    arm(rig, "back_arm", (-8, SHOULDER_Y), (-13, -60), shirt, skin, width=10, sleeve_to=0.6)
    t = tunic_torso(rig, shirt, [(-26, -38), (27, -38), (23, -110), (-22, -110)], belt=Tone("#5b3a26"),
                    belt_y=(-52, -42), skin=skin)
    # pockets, placket and a red neckerchief
    for x0 in (-14, 6):
        pk = pen.poly([(x0, -92), (x0 + 13, -92), (x0 + 13, -78), (x0, -78)], 3)
        t.add(fill(pk, shirt.shadow))
        t.add(stroke(pk, OUTLINE, 3))
    t.add(pen.line([(5, -108), (6, -56)], shirt.shadow, 3))
    scarf = tone("pistolman.scarf")
    t.add(shaded(pen.poly([(-16, -112), (22, -112), (6, -90)], 4), scarf, line=THIN + 1, hl=0))
    # holster on the back hip
    t.add(shaded(pen.poly([(-30, -52), (-16, -52), (-18, -24), (-28, -24)], 4), tone("leather"), line=THIN + 1, hl=0))

    h = rig.part("head", (4, -106), "torso", note="neck")
    c = (7, -144)
    h.add(head_base(pen, c, 38, skin))
    h.add(ear(pen, (-5, -138), skin))
    h.add(eyes(pen, (24, -142), 15))
    h.add(pen.curve((18, -152), (24, -154), (30, -151), OUTLINE, 3.5))
    h.add(pen.curve((34, -152), (39, -154), (44, -151), OUTLINE, 3.5))
    hair = tone("pistolman.hair")
    h.add(shaded(pen.poly([(-32, -132), (-28, -162), (-6, -158), (-8, -140), (-16, -124)], 6), hair, hl=0))
    # moustache
    h.add(shaded(pen.poly([(24, -128), (34, -133), (44, -131), (48, -124), (36, -126), (28, -122)], 4), hair,
                 line=THIN, hl=0))
    hat = tone("pistolman.hat")
    crown = pen.poly([(-26, -164), (-20, -196), (4, -204), (30, -198), (36, -164)], 10)
    h.add(shaded(crown, hat, k=0.8))
    h.add(fill(pen.clip([(-60, -176), (60, -176), (60, -166), (-60, -166)], crown), HERO_TONES["pistolman.hatband"][0]))
    h.add(stroke(crown))
    h.add(pen.curve((-2, -200), (4, -190), (12, -200), hat.shadow, 3))
    h.add(shaded(pen.ell((6, -165), 60, 10), hat, k=0.78, hl=0))

    hand = (20, -62)
    arm(rig, "front_arm", (9, SHOULDER_Y), hand, shirt, skin, width=10, sleeve_to=0.6)
    w = rig.part("weapon", hand, "front_arm", note="hand (grip)")
    ang = -25.0
    grip = frame_pts(hand, ang, [(-7, 6), (7, 6), (3, -18), (-11, -16)])
    w.add(shaded(pen.poly(grip, 3), tone("leather"), hl=0))
    slide = frame_pts(hand, ang, [(-10, 6), (42, 6), (42, 19), (-10, 19)])
    w.add(shaded(pen.poly(slide, 3), DARKSTEEL, k=0.75))
    w.add(shaded(pen.poly(frame_pts(hand, ang, [(0, 4), (38, 4), (38, 9), (0, 9)]), 1), DARKSTEEL, line=3, hl=0))
    w.add(shaded(pen.ell(hand, 10), skin, hl=0))
    m = rig.part("muzzle", ray(hand, ang, 44, 12), "weapon", fx=True, note="barrel end (shown on the striking frame)")
    m.add(muzzle_flash(pen, ray(hand, ang, 44, 12), 20, ang))
    return rig


def bombman():
    vest = tone("bombman.vest")
    shirt = tone("bombman.shirt")
    trouser = Tone("#4b4038")
    skin = tone("bombman.skin")
    rig = hero_frame("bombman", trouser, leg_w=13, spread=8)
    pen = rig.pen
    arm(rig, "back_arm", (-9, SHOULDER_Y), (-15, -62), shirt, skin, width=11, sleeve_to=0.55)
    pts = [(-29, -36), (30, -36), (26, -110), (-24, -110)]
    t = tunic_torso(rig, vest, pts, r=14, skin=skin)
    body = pen.poly(pts, 14)
    vneck = pen.clip([(2, -112), (28, -112), (18, -86)], body)
    t.add(fill(vneck, shirt.base))
    t.add(stroke(vneck, OUTLINE, THIN))
    t.add(pen.line([(17, -88), (14, -40)], vest.shadow, 3))
    # pockets with flaps
    for x0, y0 in ((-20, -70), (-2, -70)):
        pk = pen.poly([(x0, y0), (x0 + 15, y0), (x0 + 15, y0 + 14), (x0, y0 + 14)], 2)
        t.add(fill(pk, vest.shadow))
        t.add(stroke(pk, OUTLINE, 3))
        t.add(fill(pen.poly([(x0, y0), (x0 + 15, y0), (x0 + 15, y0 + 5), (x0, y0 + 5)], 1), vest.hi))
    # reflective stripe
    t.add(fill(pen.clip([(-60, -84), (60, -84), (60, -78), (-60, -78)], body), "#ffe9a8"))
    t.add(stroke(body))
    # strap over the chest and the grenade satchel on the back hip
    strap = tone("bombman.strap")
    t.add(shaded(pen.poly([(18, -112), (26, -106), (-22, -52), (-30, -58)], 2), strap, line=THIN, hl=0))
    sat = Tone("#8c8048", "#655a31", "#b7ab70")
    t.add(shaded(pen.ell((-32, -72), 6.5), Tone("#4f6b3a"), line=THIN + 1, hl=0))
    t.add(shaded(pen.ell((-22, -74), 6.5), Tone("#4f6b3a"), line=THIN + 1, hl=0))
    bag = pen.poly([(-46, -68), (-10, -68), (-12, -30), (-44, -30)], 8)
    t.add(shaded(bag, sat, k=0.8))
    t.add(shaded(pen.poly([(-47, -70), (-9, -70), (-12, -52), (-44, -52)], 6), sat, line=THIN + 1, hl=0))
    t.add(shaded(pen.ell((-28, -54), 4), GOLD, line=3, hl=0))

    h = rig.part("head", (4, -106), "torso", note="neck")
    c = (7, -144)
    h.add(head_base(pen, c, 39, skin))
    h.add(ear(pen, (-5, -136), skin))
    h.add(eyes(pen, (24, -140), 15))
    h.add(pen.curve((26, -122), (34, -117), (41, -123), OUTLINE, 3.5))
    cap = tone("bombman.cap")
    dome = pen.poly([(-36, -146), (-30, -176), (-6, -190), (22, -188), (42, -170), (46, -152)], 18)
    h.add(shaded(dome, cap, k=0.8))
    h.add(fill(pen.clip([(-60, -158), (60, -158), (60, -146), (-60, -146)], dome), cap.shadow))
    for x in (-20, -6, 8, 22, 34):
        h.add(pen.line([(x, -182 + abs(x - 8) * 0.25), (x + 1, -160)], cap.shadow, 2.5))
    h.add(stroke(dome))
    h.add(shaded(pen.ell((-8, -196), 11), tone("bombman.pompom"), hl=0))
    # goggles pushed up on the cap
    h.add(shaded(pen.poly([(-34, -160), (44, -160), (44, -152), (-34, -152)], 3), tone("bombman.goggle_band"), line=THIN, hl=0))
    h.add(shaded(pen.ell((30, -160), 11), tone("bombman.goggle_rim"), hl=0))
    h.add(shaded(pen.ell((30, -160), 6.5), tone("bombman.goggle_lens"), line=3, hl=0.5))

    hand = (18, -62)
    arm(rig, "front_arm", (9, SHOULDER_Y), hand, shirt, skin, width=11, sleeve_to=0.55)
    g = rig.part("grenade", hand, "front_arm", note="hand (the grenade in it)")
    gren = tone("bombman.grenade")
    g.add(shaded(pen.poly([(hand[0] - 3, hand[1] - 23), (hand[0] + 5, hand[1] - 23), (hand[0] + 5, hand[1] - 15),
                           (hand[0] - 3, hand[1] - 15)], 2), DARKSTEEL, line=THIN, hl=0))
    g.add(stroke(pen.ell((hand[0] + 10, hand[1] - 24), 4.5), OUTLINE, 2.5))
    g.add(shaded(pen.ell((hand[0] + 1, hand[1] - 6), 12, 13), gren, k=0.78))
    g.add(pen.line([(hand[0] - 9, hand[1] - 6), (hand[0] + 11, hand[1] - 6)], gren.shadow, 2.5))
    g.add(shaded(pen.ell((hand[0] + 9, hand[1] + 2), 6, 5), skin, line=THIN, hl=0))
    return rig


def gunman():
    jacket = tone("gunman.jacket")
    trouser = Tone("#5b5138")
    helmet = tone("gunman.helmet")
    skin = SKIN
    rig = hero_frame("gunman", trouser, leg_w=13, spread=8)
    pen = rig.pen
    arm(rig, "back_arm", (-8, SHOULDER_Y), (10, -68), jacket, skin, width=11, sleeve_to=0.6)
    pts = [(-27, -36), (29, -36), (25, -112), (-23, -112)]
    t = tunic_torso(rig, jacket, pts, r=13, belt=tone("gunman.strap"), belt_y=(-54, -44), skin=skin)
    body = pen.poly(pts, 13)
    t.add(pen.line([(4, -110), (6, -56)], jacket.shadow, 3))
    band = pen.clip([(-40, -108), (-28, -116), (40, -62), (40, -48)], body)
    t.add(fill(band, "#5a4530"))
    t.add(stroke(band, OUTLINE, THIN))
    for i in range(5):
        p0 = lerp((-20, -104), (24, -66), i / 4.0)
        t.add(shaded(pen.poly([(p0[0] - 3, p0[1] - 6), (p0[0] + 3, p0[1] - 6), (p0[0] + 3, p0[1] + 5),
                               (p0[0] - 3, p0[1] + 5)], 1.5), GOLD, line=2.5, hl=0))

    h = rig.part("head", (4, -108), "torso", note="neck")
    c = (7, -146)
    h.add(head_base(pen, c, 38, skin))
    h.add(eyes(pen, (24, -140), 15, ry=6))
    h.add(pen.line([(17, -150), (31, -147)], OUTLINE, 4))
    h.add(pen.line([(34, -147), (45, -149)], OUTLINE, 4))
    h.add(pen.curve((26, -124), (33, -126), (40, -124), OUTLINE, 3.5))
    dome = pen.poly([(-38, -148), (-34, -178), (-10, -196), (20, -196), (42, -180), (50, -152)], 20)
    h.add(shaded(dome, helmet, k=0.8))
    h.add(shaded(pen.poly([(-44, -154), (54, -154), (56, -146), (-46, -146)], 4), helmet, line=OUTLINE_W, hl=0))
    for cx_ in (-8, 14):
        h.add(shaded(pen.ell((cx_, -172), 3.5), helmet, line=2.5, hl=0))
    h.add(pen.line([(-22, -146), (-12, -120), (8, -112)], HERO_TONES["gunman.strap"][0], 3.5))

    g = rig.part("weapon", (14, -68), "torso", note="trigger grip")
    gun = DARKSTEEL
    g.add(shaded(pen.poly([(-30, -78), (-6, -80), (-6, -64), (-26, -58)], 4), WOOD, hl=0))
    g.add(shaded(pen.poly([(40, -80), (112, -80), (112, -70), (40, -70)], 3), gun, k=0.7))
    g.add(shaded(pen.poly([(36, -84), (84, -84), (84, -66), (36, -66)], 4), Tone("#5d6270"), hl=0))
    for x in (46, 58, 70):
        g.add(fill(pen.ell((x, -75), 3.2, 3.6), OUTLINE))
    g.add(shaded(pen.poly([(-8, -88), (42, -88), (42, -62), (-8, -62)], 5), gun, k=0.78))
    g.add(shaded(pen.poly([(2, -98), (30, -98), (30, -90), (2, -90)], 3), gun, line=THIN + 1, hl=0))
    g.add(shaded(pen.ell((20, -52), 15, 12), tone("gunman.gun_grip"), hl=0))
    g.add(fill(pen.ell((20, -52), 5), gun.shadow))
    g.add(shaded(pen.poly([(6, -64), (16, -64), (12, -50), (3, -52)], 3), WOOD, line=THIN + 1, hl=0))
    g.add(shaded(pen.ell((10, -62), 10), skin, hl=0))
    g.add(shaded(pen.poly([(50, -70), (58, -70), (58, -56), (50, -56)], 3), WOOD, line=THIN + 1, hl=0))
    m = rig.part("muzzle", (113, -75), "weapon", fx=True, note="barrel end (shown on the striking frame)")
    m.add(muzzle_flash(pen, (113, -75), 26, 0))
    arm(rig, "front_arm", (9, SHOULDER_Y), (54, -64), jacket, skin, width=11, sleeve_to=0.55)
    rig.grips = [("back_arm", "weapon"), ("front_arm", "weapon")]
    return rig


def sawman():
    yellow = tone("sawman.yellow")
    black = tone("sawman.black")
    trouser = Tone("#3b3644")
    skin = tone("sawman.skin")
    boot = Tone("#4a3a2a")
    rig = Rig("sawman", +1, (0, -50), 210)
    leg(rig, "back_leg", -12, -50, trouser, boot, 15, 22)
    leg(rig, "front_leg", 12, -50, trouser, boot, 15, 22)
    pen = rig.pen
    arm(rig, "back_arm", (-14, -102), (6, -72), black, skin, width=13, sleeve_to=0.55, hand_r=12)
    pts = [(-40, -34), (42, -34), (36, -118), (-34, -118)]
    t = rig.part("torso", rig.hip, "hip", note="hips")
    t.add(neck(pen, (4, -120), 11, skin))
    body = pen.poly(pts, 16)
    t.add(shaded(body, yellow, k=0.8, hl=0.3))
    for x in (-44, -12, 20):
        stripe = pen.clip([(x, -34), (x + 16, -34), (x + 40, -118), (x + 24, -118)], body)
        t.add(fill(stripe, black.base))
    t.add(fill(pen.clip([(-60, -52), (60, -52), (60, -34), (-60, -34)], body), black.shadow, 0.55))
    t.add(fill(pen.clip([(-60, -118), (60, -118), (60, -108), (-60, -108)], body), black.base))
    t.add(stroke(body))

    h = rig.part("head", (4, -114), "torso", note="neck")
    c = (8, -150)
    h.add(head_base(pen, c, 39, skin, nose_r=8))
    h.add(ear(pen, (-6, -144), skin))
    beard = tone("sawman.beard")
    h.add(shaded(pen.poly([(-10, -140), (8, -128), (30, -134), (48, -128), (44, -112), (20, -104), (-2, -112)], 10),
                 beard, k=0.82, hl=0))
    h.add(eyes(pen, (24, -148), 15, ry=6))
    h.add(pen.line([(15, -158), (31, -155)], OUTLINE, 4.5))
    h.add(pen.line([(34, -155), (46, -158)], OUTLINE, 4.5))
    h.add(pen.curve((28, -123), (36, -126), (42, -122), HERO_TONES["sawman.beard_line"][0], 3.5))
    hat = tone("sawman.hat")
    dome = pen.poly([(-34, -160), (-28, -186), (-4, -200), (24, -198), (44, -182), (48, -162)], 18)
    h.add(shaded(dome, hat, k=0.8))
    h.add(shaded(pen.poly([(-38, -166), (58, -166), (62, -157), (-38, -157)], 4), hat, line=OUTLINE_W, hl=0))
    h.add(shaded(pen.poly([(2, -199), (16, -199), (18, -166), (0, -166)], 3), black, line=THIN, hl=0))

    sw = rig.part("weapon", (-12, -66), "torso", note="rear handle")
    sw.add(shaded(pen.poly([(36, -72), (128, -70), (138, -62), (128, -53), (36, -52)], 8), STEEL, k=0.72))
    for i in range(12):
        x = 40 + i * 8
        sw.add(flat(pen.poly([(x, -71), (x + 4, -78), (x + 7, -71)]), HERO_TONES["sawman.saw_teeth"][0], line=2.5))
        sw.add(flat(pen.poly([(x, -53.5), (x + 4, -47), (x + 7, -53.5)]), HERO_TONES["sawman.saw_teeth"][0], line=2.5))
    sw.add(pen.line([(42, -62), (124, -62)], STEEL.shadow, 3))
    case = pen.poly([(-8, -84), (40, -84), (44, -48), (-4, -48)], 8)
    sw.add(shaded(case, tone("sawman.saw_case"), k=0.78))
    sw.add(fill(pen.clip([(-30, -60), (60, -60), (60, -40), (-30, -40)], case), black.base))
    sw.add(stroke(case))
    sw.add(pen.line([(2, -84), (8, -98), (40, -96), (46, -82)], OUTLINE, 14))
    sw.add(pen.line([(2, -84), (8, -98), (40, -96), (46, -82)], black.base, 7))
    sw.add(shaded(pen.poly([(-24, -78), (-6, -78), (-6, -56), (-24, -56)], 4), black, line=THIN + 1, hl=0))
    sw.add(shaded(pen.ell((-12, -66), 12), skin, hl=0))
    sl = rig.part("slash", (80, -80), "hip", fx=True, note="strike arc (shown on the striking frame)")
    sl.add(slash_arc(pen, (20, -80), 118, 70, -40, 30, core="#fff3b8", edge="#ffae3a"))
    arm(rig, "front_arm", (12, -102), (44, -84), black, skin, width=13, sleeve_to=0.6, hand_r=12)
    rig.grips = [("back_arm", "weapon"), ("front_arm", "weapon")]
    return rig


KINDS = {}
KINDS["blademan"] = blademan
KINDS["pistolman"] = pistolman
KINDS["bombman"] = bombman
KINDS["gunman"] = gunman
KINDS["sawman"] = sawman


# ----------------------------------------------------------------------------------------------
# Zombies (facing left: designed facing forward and mirrored)
# ----------------------------------------------------------------------------------------------

def zigzag(a, b, n, amp):
    """Points from a to b (b excluded) with every other point pushed amp to the right of the path."""
    pts = []
    L = math.dist(a, b)
    nx, ny = -(b[1] - a[1]) / L, (b[0] - a[0]) / L
    for i in range(n):
        p = lerp(a, b, i / n)
        o = amp if i % 2 else 0
        pts.append((p[0] + nx * o, p[1] + ny * o))
    return pts


def claw_hand(pen, c, r, skin, ang=0.0, fingers=3, line=OUTLINE_W):
    """A round hand with stubby fingers pointing along ang (degrees up from forward)."""
    els = []
    for i in range(fingers):
        a = ang + (i - (fingers - 1) / 2) * 24
        tip = ray(c, a, r + 7)
        els += shaded(pen.cap(c, tip, 4.5, 3), skin, line=THIN + 1, hl=0)
    els += shaded(pen.ell(c, r), skin, line=line, hl=0)
    return els


def zombie_eyes(pen, c, spacing, colour, r=(7, 5.5), pupil=OUTLINE, ring=OUTLINE):
    els = []
    for i, dx in enumerate((0, spacing)):
        rr = r[i]
        els += flat(pen.ell((c[0] + dx, c[1] + (2 if i == 0 else 0)), rr, rr * 0.95), colour, line=3, ink=ring)
        els += fill(pen.ell((c[0] + dx + 1.5, c[1] + (2 if i == 0 else 0)), rr * 0.35), pupil)
    return els


ZGREEN = Tone("#8ea86c", "#687f52", "#b9cd94")


def zombie1():
    skin = ZGREEN
    shirt = Tone("#776a8a", "#54496a", "#a295b4")
    trouser = Tone("#4e5466", "#383b4d", "#737a90")
    rig = Rig("zombie1", -1, (0, -46), 200)
    pen = rig.pen
    arm(rig, "back_arm", (-4, -98), (52, -104), shirt, skin, width=10, sleeve_to=0.38, hand_r=9)
    rig.get("back_arm").add(claw_hand(pen, (52, -104), 9, skin, 8))
    leg(rig, "back_leg", -8, -46, trouser, Tone("#4a4250"), 12, 17)
    leg(rig, "front_leg", 7, -46, trouser, Tone("#4a4250"), 12, 17)
    for name, jx in (("back_leg", -8), ("front_leg", 7)):
        lg = rig.get(name)
        rag = pen.clip([(jx - 20, -30)] + zigzag((jx - 20, -24), (jx + 20, -24), 5, 5)[1:] + [(jx + 20, -30)],
                       pen.cap((jx, -48), (jx + 1, -16), 12.5, 11.5))
        lg.add(fill(rag, trouser.shadow))
    t = rig.part("torso", rig.hip, "hip", note="hips")
    t.add(neck(pen, (8, -110), 8, skin))
    # the shirt's hem is torn into points
    shirt_shape = pen.poly([(-14, -110), (30, -108), (22, -36)] + zigzag((24, -30), (-25, -30), 7, -9)[1:] +
                           [(-25, -36)], 8)
    t.add(shaded(pen.poly([(-23, -44), (21, -44), (26, -104), (-12, -106)], 10), skin, hl=0))
    t.add(shaded(shirt_shape, shirt, k=0.82))
    for c, r in (((6, -70), 7), ((-10, -90), 5)):
        t.add(flat(pen.ell(c, r, r * 0.8), skin.shadow, line=3))
    t.add(pen.line([(-4, -100), (2, -60)], shirt.shadow, 3))
    t.add(shaded(pen.poly([(-26, -48), (24, -48), (24, -40), (-26, -40)], 2), Tone("#3e3a3c"), line=THIN, hl=0))

    h = rig.part("head", (8, -108), "torso", note="neck")
    c = (16, -142)
    h.add(shaded(pen.ell(c, 37, 35), skin, k=0.82))
    h.add(ear(pen, (-4, -140), skin))
    # jaw hanging open
    mouth = pen.poly([(28, -126), (50, -130), (46, -114), (30, -116)], 5)
    h.add(flat(mouth, "#3a2433", line=3.5))
    h.add(fill(pen.poly([(36, -129), (41, -129), (39, -123)]), "#f0ead0"))
    h.add(zombie_eyes(pen, (28, -148), 15, "#efe07c"))
    h.add(pen.line([(18, -160), (34, -156)], OUTLINE, 4.5))
    h.add(pen.line([(40, -157), (50, -161)], OUTLINE, 4.5))
    hair = Tone("#47435a")
    for a, c_, b in (((-16, -164), (-26, -172), (-30, -184)), ((-2, -174), (-4, -186), (-14, -192)),
                     ((12, -176), (14, -188), (6, -196))):
        h.add(pen.curve(a, c_, b, OUTLINE, 8))
        h.add(pen.curve(a, c_, b, hair.base, 3.5))
    h.add(pen.curve((-6, -156), (2, -150), (-2, -144), skin.shadow, 3))

    arm(rig, "front_arm", (12, -96), (66, -94), shirt, skin, width=10, sleeve_to=0.38, hand_r=9)
    fa = rig.get("front_arm")
    fa.add(fill(pen.poly([(28, -104), (36, -108), (34, -98), (40, -92), (30, -86)], 2), shirt.shadow))
    fa.add(claw_hand(pen, (66, -94), 9, skin, -2))
    s = rig.part("slash", (70, -90), "hip", fx=True, note="claw swipe (shown on the striking frame)")
    for dy in (-14, 0, 14):
        s.add(slash_arc(pen, (40, -120 + dy), 50, 60, -40, 7, core="#fff4f0", edge="#e8b4b8", n=12))
    return rig


def faster():
    skin = Tone("#9ca58c", "#737c68", "#c6ceb6")
    top = Tone("#4f4a5c", "#37334a", "#736d84")
    shorts = Tone("#625b4f", "#463f38", "#8a8170")
    rig = Rig("faster", -1, (0, -58), 205)
    pen = rig.pen
    arm(rig, "back_arm", (6, -114), (44, -84), skin, skin, width=8, sleeve_to=1.0, hand_r=8)
    rig.get("back_arm").add(claw_hand(pen, (44, -84), 8, skin, -30))
    for name, jx in (("back_leg", -6), ("front_leg", 6)):
        p = rig.part(name, (jx, -58), "hip", note="hip")
        p.add(shaded(pen.cap((jx, -60), (jx + 2, -8), 9, 7), skin, hl=0))
        p.add(shaded(pen.cap((jx, -60), (jx + 1, -38), 11, 10), shorts, hl=0))
        p.add(shaded(pen.poly([(jx - 8, -10), (jx + 8, -12), (jx + 18, -3), (jx + 18, 0), (jx - 8, 0)], 4), skin, hl=0))
    t = rig.part("torso", rig.hip, "hip", note="hips")
    t.add(neck(pen, (26, -118), 7, skin))
    pts = [(-16, -50), (16, -50), (38, -116), (8, -122)]
    body = pen.poly(pts, 10)
    t.add(shaded(body, skin, hl=0))
    tank = pen.poly([(-17, -46), (17, -46), (34, -104), (14, -110)], 8)
    t.add(shaded(tank, top, k=0.82))
    t.add(fill(pen.clip(zigzag((20, -50), (-20, -50), 6, 7) + [(-20, -60), (20, -60)], body), top.shadow))
    for i in range(3):
        t.add(pen.line([(16 + i * 5, -98 + i * 6), (24 + i * 5, -96 + i * 6)], skin.shadow, 3))
    h = rig.part("head", (28, -118), "torso", note="neck")
    c = (42, -146)
    hair = Tone("#5a4f66", "#3c3448", "#82769a")
    h.add(shaded(pen.poly([(14, -150), (-16, -164), (10, -168), (-10, -186), (22, -178), (20, -196), (40, -180),
                           (56, -176), (40, -150)], 4), hair, hl=0))
    h.add(shaded(pen.ell(c, 32, 29, -10), skin, k=0.82))
    h.add(ear(pen, (26, -146), skin, 5, 8))
    h.add(flat(pen.poly([(52, -132), (74, -138), (70, -124), (50, -122)], 4), "#3a2433", line=3.5))
    for x in (56, 62, 68):
        h.add(fill(pen.poly([(x, -136), (x + 4, -136), (x + 2, -130)]), "#efe8cc"))
    red = "#ff3b2f"
    for i, (dx, r) in enumerate(((50, 6), (64, 5.5))):
        h.add(fill(pen.ell((dx, -150), r + 3), "#ff8a6a", 0.35))
        h.add(flat(pen.ell((dx, -150), r, r * 0.8), red, line=3))
        h.add(fill(pen.ell((dx + 1, -151), r * 0.35), "#ffe3c0"))
    h.add(pen.line([(44, -160), (58, -154)], OUTLINE, 4.5))
    h.add(pen.line([(62, -155), (72, -160)], OUTLINE, 4.5))
    arm(rig, "front_arm", (24, -110), (60, -86), skin, skin, width=8, sleeve_to=1.0, hand_r=8)
    rig.get("front_arm").add(claw_hand(pen, (60, -86), 8, skin, -25))
    s = rig.part("slash", (70, -100), "hip", fx=True, note="claw swipe (shown on the striking frame)")
    for dy in (-12, 2, 16):
        s.add(slash_arc(pen, (40, -126 + dy), 52, 70, -30, 7, core="#fff0ec", edge="#ff8a7a", n=12))
    return rig


def thrower():
    skin = Tone("#8f84a0", "#6a5f7c", "#b9aec8")
    rags = Tone("#625c4c", "#47412f", "#8a836c")
    sack = Tone("#b8914f", "#8a6a38", "#dcbd80")
    rig = Rig("thrower", -1, (0, -42), 185)
    pen = rig.pen
    arm(rig, "back_arm", (14, -98), (36, -52), rags, skin, width=10, sleeve_to=0.45, hand_r=9)
    rig.get("back_arm").add(claw_hand(pen, (36, -52), 9, skin, -80))
    leg(rig, "back_leg", -9, -42, rags, Tone("#4a4250"), 12, 17)
    leg(rig, "front_leg", 7, -42, rags, Tone("#4a4250"), 12, 17)
    t = rig.part("torso", rig.hip, "hip", note="hips")
    # the sack of stones rides on the back, above the hunched shoulders
    sk = pen.poly([(-54, -70), (-64, -118), (-44, -160), (-6, -164), (10, -136), (-2, -86), (-22, -64)], 22)
    for c, r in (((-38, -160), 11), ((-20, -166), 12), ((-4, -158), 10)):
        t.add(shaded(pen.ell(c, r), Tone("#8a8a92"), hl=0.3))
    t.add(shaded(sk, sack, k=0.8))
    for p0, p1 in (((-50, -120), (-40, -118)), ((-30, -96), (-20, -98)), ((-44, -90), (-36, -86))):
        t.add(pen.line([p0, p1], sack.shadow, 3))
    t.add(neck(pen, (32, -104), 8, skin))
    pts = [(-22, -34), (20, -34), (40, -104), (0, -120)]
    body = pen.poly(pts, 14)
    t.add(shaded(body, rags, k=0.8))
    t.add(fill(pen.clip(zigzag((24, -36), (-24, -36), 7, -9) + [(-24, -50), (24, -50)], body), rags.shadow))
    t.add(shaded(pen.poly([(-12, -146), (-2, -150), (30, -84), (22, -80)], 3), Tone("#7a5a34"), line=THIN, hl=0))
    t.add(shaded(pen.poly([(-24, -48), (22, -48), (24, -40), (-24, -40)], 2), Tone("#7a5a34"), line=THIN, hl=0))
    h = rig.part("head", (32, -104), "torso", note="neck")
    c = (44, -126)
    h.add(shaded(pen.ell(c, 32, 30), skin, k=0.82))
    h.add(ear(pen, (26, -128), skin))
    h.add(shaded(pen.ell((76, -118), 10, 9), skin, line=THIN + 1, hl=0))
    h.add(zombie_eyes(pen, (54, -134), 14, "#e6e2cc", r=(5.5, 4.5)))
    h.add(pen.line([(46, -145), (70, -140)], OUTLINE, 5))
    h.add(pen.line([(56, -106), (74, -108)], OUTLINE, 3.5))
    for a, b in (((30, -152), (22, -166)), ((42, -156), (40, -170))):
        h.add(pen.line([a, b], "#4a4258", 3))
    hand = (40, -60)
    arm(rig, "front_arm", (24, -96), hand, rags, skin, width=10, sleeve_to=0.45, hand_r=9)
    st = rig.part("stone", hand, "front_arm", note="hand (the stone in it)")
    st.add(shaded(pen.poly([(hand[0] - 10, hand[1] - 2), (hand[0] - 4, hand[1] - 12), (hand[0] + 8, hand[1] - 11),
                            (hand[0] + 13, hand[1] + 1), (hand[0] + 6, hand[1] + 10), (hand[0] - 7, hand[1] + 9)], 5),
                  Tone("#8a8a92"), k=0.75))
    st.add(claw_hand(pen, (hand[0] - 2, hand[1] + 6), 7, skin, -60, 2, line=THIN + 1))
    return rig


def ghost():
    pale = Tone("#dde9f3", "#a9bcd4", "#ffffff")
    op = 0.74
    ink_op = 0.75
    rig = Rig("ghost", -1, (0, -110), 200)
    pen = rig.pen

    def wisp_arm(name, shoulder, hand, tone):
        p = rig.part(name, shoulder, "body", note="shoulder")
        bend = (lerp(shoulder, hand, 0.5)[0], max(shoulder[1], hand[1]) + 10)
        p.add(shaded(pen.free(tapered(shoulder, bend, hand, 12, 6)), tone, op=op, hl=0, k=0.78))
        for i in range(3):
            a = -30 + (i - 1) * 30
            p.add(shaded(pen.free(tapered(hand, ray(hand, a, 8, 3), ray(hand, a - 20, 16), 4, 1.2)), tone,
                         line=THIN, op=op, hl=0))
        p.tip = hand
        return p

    wisp_arm("back_arm", (-2, -124), (40, -108), Tone("#c4d3e4", "#96a9c4", "#eef6ff"))
    b = rig.part("body", rig.hip, "hip", note="centre of the body")
    outline = [(0, -196), (28, -188), (42, -160), (40, -120), (30, -84), (14, -58), (-4, -44), (-22, -30),
               (-44, -26), (-34, -40), (-40, -46), (-26, -60), (-30, -80), (-38, -110), (-40, -150), (-28, -184)]
    shape = pen.smooth(outline, 5)
    els = fill(shape, pale.shadow, op)
    els += fill(pen.smooth([(x * 0.86 - 4, y * 0.9 - 16) for x, y in outline], 5), pale.base, op)
    els += fill(pen.ell((-12, -172), 14, 10, -30), pale.hi, op)
    els += stroke(shape, OUTLINE, OUTLINE_W, ink_op)
    b.add(els)
    # hollow eyes with a cold glow, and a wailing mouth
    for dx, r in ((6, 9), (24, 8)):
        b.add(fill(pen.ell((dx, -154), r, r * 1.25), "#3b3656", 0.9))
        b.add(fill(pen.ell((dx + 2, -153), r * 0.5), "#7ff3ff"))
        b.add(fill(pen.ell((dx + 2, -154), r * 0.2), "#eaffff"))
    b.add(fill(pen.ell((18, -126), 7, 10), "#3b3656", 0.9))
    wisp_arm("front_arm", (8, -120), (52, -100), pale)
    s = rig.part("slash", (70, -110), "hip", fx=True, note="claw swipe (shown on the striking frame)")
    for dy in (-12, 2, 16):
        s.add(slash_arc(pen, (44, -132 + dy), 50, 65, -35, 7, core="#f4ffff", edge="#7fe6ff", n=12))
    return rig


def exploder():
    skin = Tone("#a4a679", "#7b7d58", "#cbcca2")
    shorts = Tone("#58506a", "#3e3850", "#7d7494")
    rig = Rig("exploder", -1, (0, -40), 195)
    pen = rig.pen
    arm(rig, "back_arm", (-14, -122), (-16, -86), skin, skin, width=12, sleeve_to=1.0, hand_r=10)
    for name, jx in (("back_leg", -14), ("front_leg", 14)):
        p = rig.part(name, (jx, -40), "hip", note="hip")
        p.add(shaded(pen.cap((jx, -42), (jx, -12), 14, 13), shorts, hl=0))
        p.add(shaded(pen.poly([(jx - 14, -16), (jx + 8, -16), (jx + 20, -6), (jx + 20, 0), (jx - 14, 0)], 6), skin, hl=0))
    t = rig.part("torso", rig.hip, "hip", note="hips")
    belly = pen.ell((4, -92), 52, 54)
    t.add(shaded(belly, skin, k=0.84))
    glow = [("#ff8a2a", 34, 0.35), ("#ffa83a", 28, 0.6), ("#ffc95a", 21, 0.85), ("#ffe9a0", 12, 1.0)]
    for col, r, o in glow:
        t.add(fill(pen.ell((16, -86), r, r * 1.05), col, o))
    cracks = [[(16, -86), (36, -108), (44, -118)], [(16, -86), (44, -80), (54, -84)], [(16, -86), (8, -58), (12, -46)],
              [(16, -86), (-6, -100), (-16, -98)], [(16, -86), (24, -124), (20, -134)]]
    for cr in cracks:
        t.add(pen.line(cr, "#6b3a24", 5))
        t.add(pen.line(cr, "#ffd46a", 2))
    for x in (-30, -18):
        t.add(pen.line([(x, -126), (x + 4, -116)], skin.shadow, 3))
    t.add(shaded(pen.poly([(-40, -56), (46, -56), (40, -36), (-36, -36)], 10), shorts, hl=0))
    h = rig.part("head", (10, -138), "torso", note="neck")
    c = (14, -162)
    h.add(shaded(pen.ell(c, 27, 25), skin, k=0.82))
    h.add(zombie_eyes(pen, (18, -166), 12, "#f0ecc8", r=(4.5, 4)))
    h.add(flat(pen.ell((30, -150), 6, 4), "#3a2433", line=3))
    h.add(shaded(pen.cap((32, -148), (36, -138), 3.5, 3), Tone("#d46a7a"), line=2.5, hl=0))
    h.add(pen.line([(4, -184), (0, -194)], "#4a4258", 3))
    arm(rig, "front_arm", (20, -120), (36, -82), skin, skin, width=12, sleeve_to=1.0, hand_r=10)
    bl = rig.part("blast", (16, -88), "hip", fx=True, note="the burst (shown on the striking frame)")

    def star(c, r0, r1, n, rot):
        pts = []
        for i in range(2 * n):
            a = math.radians(rot) + math.pi * i / n
            r = r0 if i % 2 == 0 else r1
            pts.append((c[0] + r * math.cos(a), c[1] - r * math.sin(a)))
        return pts
    bc = (16, -88)
    bl.add(flat(pen.free(star(bc, 96, 58, 9, 10)), "#ff7a2a", line=3, ink="#b8401e", op=0.9))
    bl.add(fill(pen.free(star(bc, 74, 44, 9, 30)), "#ffb43a", 0.95))
    bl.add(fill(pen.free(star(bc, 50, 32, 8, 5)), "#ffe07a"))
    bl.add(fill(pen.ell(bc, 26), "#fffbe6"))
    return rig


def gaint():
    skin = Tone("#8b8199", "#665c78", "#b3a9c2")
    cloth = Tone("#5e4b42", "#42332e", "#85705f")
    iron = Tone("#6f7480", "#4b4f5c", "#a5abb8")
    club = Tone("#7d5535", "#583a26", "#a87a50")
    rig = Rig("gaint", -1, (0, -100), 400)
    pen = rig.pen
    arm(rig, "back_arm", (-34, -224), (-44, -128), skin, skin, width=24, sleeve_to=1.0, hand_r=20)
    for name, jx in (("back_leg", -22), ("front_leg", 22)):
        p = rig.part(name, (jx, -100), "hip", note="hip")
        p.add(shaded(pen.cap((jx, -104), (jx + 2, -26), 27, 24), skin, hl=0))
        p.add(shaded(pen.poly([(jx - 26, -34), (jx + 12, -34), (jx + 36, -14), (jx + 36, 0), (jx - 26, 0)], 12), skin, hl=0))
        for k in range(3):
            p.add(pen.line([(jx + 22 + k * 5, -10), (jx + 24 + k * 5, 0)], skin.shadow, 3))
        p.add(shaded(pen.poly([(jx - 27, -46), (jx + 27, -46), (jx + 27, -34), (jx - 27, -34)], 4), iron, line=OUTLINE_W, hl=0))
    t = rig.part("torso", rig.hip, "hip", note="hips")
    pts = [(-52, -70), (52, -70), (78, -236), (-56, -244)]
    body = pen.poly(pts, 36)
    t.add(shaded(body, skin, k=0.84, hl=0.28))
    t.add(pen.curve((0, -200), (24, -184), (52, -196), skin.shadow, 5))
    t.add(pen.curve((-16, -150), (10, -136), (34, -150), skin.shadow, 4))
    for a, b in (((-20, -214), (6, -176)), ((-4, -220), (18, -184))):
        t.add(pen.line([a, b], "#6b4d5e", 4))
    cl = pen.poly([(-58, -112), (58, -112), (62, -40), (36, -54), (12, -38), (-14, -54), (-40, -40), (-60, -52)], 8)
    t.add(shaded(cl, cloth, k=0.82))
    belt = pen.poly([(-60, -124), (60, -124), (60, -104), (-60, -104)], 6)
    t.add(shaded(belt, iron, hl=0))
    for x in (-40, -14, 12, 38):
        t.add(shaded(pen.ell((x, -114), 5), iron, line=3, hl=0))
    h = rig.part("head", (24, -236), "torso", note="neck")
    c = (40, -300)
    h.add(shaded(pen.ell(c, 66, 62), skin, k=0.84))
    h.add(ear(pen, (0, -300), skin, 10, 15))
    h.add(shaded(pen.poly([(46, -312), (70, -330), (104, -330), (116, -314), (108, -304), (84, -312), (54, -302)], 8),
                 skin, hl=0))
    for dx in (70, 96):
        h.add(fill(pen.ell((dx, -298), 9, 7), "#3a2433"))
        h.add(fill(pen.ell((dx + 1, -298), 5, 4), "#ff7a3a"))
        h.add(fill(pen.ell((dx + 2, -299), 2), "#ffe6b0"))
    h.add(flat(pen.poly([(62, -266), (110, -270), (104, -252), (68, -250)], 8), "#3a2433", line=4))
    for x in (70, 96):
        h.add(flat(pen.poly([(x, -256), (x + 8, -256), (x + 4, -276)], 2), "#efe8cc", line=3))
    for a, b in (((0, -352), (-8, -376)), ((22, -362), (20, -390)), ((46, -362), (54, -386))):
        h.add(shaded(pen.cap(a, b, 7, 3), Tone("#4a4258"), line=THIN + 1, hl=0))
    hand = (56, -128)
    arm(rig, "front_arm", (44, -222), hand, skin, skin, width=24, sleeve_to=1.0, hand_r=20)
    w = rig.part("weapon", hand, "front_arm", note="hand (grip)")
    ang = 40.0
    w.add(shaded(pen.poly(frame_pts(hand, ang, [(-30, 9), (60, 14), (150, 30), (190, 24), (196, 0), (190, -24),
                                                 (150, -30), (60, -14), (-30, -9)]), 14), club, k=0.8))
    for d in (70, 140):
        w.add(shaded(pen.poly(frame_pts(hand, ang, [(d - 7, 20 + d * 0.08), (d + 7, 21 + d * 0.08),
                                                     (d + 7, -21 - d * 0.08), (d - 7, -20 - d * 0.08)]), 3), iron, hl=0))
    for d, sd in ((110, 22), (170, -22), (178, 14)):
        w.add(shaded(pen.poly(frame_pts(hand, ang, [(d - 6, sd), (d + 6, sd), (d, sd * 1.5)]), 2), iron, line=THIN, hl=0))
    w.add(shaded(pen.ell(hand, 20), skin, hl=0))
    s = rig.part("slash", (150, -120), "hip", fx=True, note="club arc (shown on the striking frame)")
    s.add(slash_arc(pen, (60, -200), 290, 75, -38, 44, core="#fff1d8", edge="#d8b890", n=24))
    return rig


def wolf():
    fur = Tone("#8d8f9c", "#65677a", "#b8bac6")
    dark = Tone("#5f6072", "#45465a", "#85869a")
    rig = Rig("wolf", -1, (0, -72), 120)
    pen = rig.pen

    def wleg(name, joint, foot, hind, tone):
        p = rig.part(name, joint, "hip", note="top of the leg")
        if hind:
            knee = (joint[0] - 14, joint[1] + 32)
            p.add(shaded(pen.cap(joint, knee, 18, 11), tone, hl=0))
            p.add(shaded(pen.cap(knee, foot, 9, 7), tone, hl=0))
        else:
            p.add(shaded(pen.cap(joint, foot, 13, 8), tone, hl=0))
        p.add(shaded(pen.poly([(foot[0] - 8, foot[1] - 9), (foot[0] + 8, foot[1] - 9), (foot[0] + 14, foot[1]),
                               (foot[0] - 8, foot[1])], 4), tone, line=OUTLINE_W, hl=0))
        return p

    wleg("back_hind_leg", (-44, -72), (-46, 0), True, dark)
    wleg("back_fore_leg", (42, -66), (38, 0), False, dark)
    tl = rig.part("tail", (-70, -86), "hip", note="root of the tail")
    tail = pen.poly([(-64, -96), (-96, -108), (-128, -130), (-116, -110), (-130, -106), (-100, -90), (-66, -76)], 8)
    tl.add(shaded(tail, fur, k=0.8, hl=0))
    b = rig.part("body", rig.hip, "hip", note="middle of the back")
    body = pen.poly([(-76, -94), (-44, -112), (20, -108), (64, -102), (74, -74), (54, -50), (-8, -58), (-60, -52),
                     (-80, -70)], 22)
    b.add(shaded(body, fur, k=0.82))
    for x in (-8, 6, 20):
        b.add(pen.curve((x, -98), (x + 8, -80), (x + 2, -62), "#4a3a4e", 4))
    b.add(fill(pen.ell((-30, -70), 9, 6), "#7a4a5a"))
    b.add(stroke(pen.ell((-30, -70), 9, 6), OUTLINE, 3))
    for a, c in (((-40, -112), (-30, -124)), ((-24, -110), (-14, -122)), ((-8, -110), (2, -120))):
        b.add(pen.line([a, c, (c[0] + 8, a[1])], OUTLINE, 4))
    ruff = pen.poly([(34, -108), (46, -124), (52, -110), (64, -126), (68, -108), (80, -112), (76, -92), (84, -80),
                     (70, -74), (74, -58), (58, -62), (44, -70)], 3)
    b.add(shaded(ruff, fur, k=0.84, hl=0))
    wleg("hind_leg", (-36, -68), (-38, 0), True, fur)
    wleg("fore_leg", (50, -64), (54, 0), False, fur)
    neck = (66, -96)

    def hs(q, k=1.2):      # the head is drawn 1.2 times its first sketch, about the neck
        return (neck[0] + (q[0] - neck[0]) * k, neck[1] + (q[1] - neck[1]) * k)

    def hp(pts, r):
        return pen.poly([hs(q) for q in pts], r)
    j = rig.part("jaw", hs((80, -88)), "head", note="hinge of the jaw")
    j.add(shaded(hp([(74, -92), (126, -84), (124, -74), (80, -70)], 6), fur, hl=0))
    for x in (100, 112):
        j.add(fill(hp([(x, -84), (x + 6, -84), (x + 3, -92)], 0), "#efe8cc"))
    hd = rig.part("head", neck, "body", note="neck")
    for e in ([(62, -116), (68, -146), (86, -120)], [(80, -120), (92, -148), (100, -118)]):
        hd.add(shaded(hp(e, 4), dark, hl=0))
        hd.add(fill(hp([lerp(e[0], e[1], 0.3), e[1], lerp(e[2], e[1], 0.3)], 0).scaled(pen.P(hs(e[1])), 0.7), "#7a4a5a"))
    skull = hp([(58, -96), (64, -120), (92, -124), (108, -108), (138, -98), (136, -86), (98, -84), (68, -80)], 12)
    hd.add(shaded(skull, fur, k=0.82))
    hd.add(flat(pen.ell(hs((137, -96)), 7, 6), OUTLINE, line=0))
    hd.add(fill(pen.ell(hs((98, -106)), 8.5, 7), "#3a2433"))
    hd.add(fill(pen.ell(hs((99, -106)), 5, 4.5), "#ff4a2e"))
    hd.add(fill(pen.ell(hs((100, -107)), 2), "#ffe6c0"))
    hd.add(pen.line([hs((88, -114)), hs((106, -110))], OUTLINE, 4.5))
    for x in (112, 122):
        tooth = hp([(x, -87), (x + 6, -87), (x + 3, -79)], 0)
        hd.add(fill(tooth, "#efe8cc"))
        hd.add(stroke(tooth, OUTLINE, 2))
    s = rig.part("slash", (150, -84), "hip", fx=True, note="bite flash (shown on the striking frame)")
    for dy in (-10, 6):
        s.add(slash_arc(pen, (118, -96 + dy), 40, 80, -50, 7, core="#fff4f0", edge="#e8b4b8", n=12))
    return rig


KINDS["zombie1"] = zombie1
KINDS["faster"] = faster
KINDS["wolf"] = wolf
KINDS["thrower"] = thrower
KINDS["ghost"] = ghost
KINDS["exploder"] = exploder
KINDS["gaint"] = gaint


# ----------------------------------------------------------------------------------------------
# Posing: forward kinematics over the rig, clips sampled from pose functions
# ----------------------------------------------------------------------------------------------
# A pose maps node names ("hip" and part names) to {"r": degrees, "x": px, "y": px, "sx", "sy"} in the
# unit's design frame: x forward, y up, r counter-clockwise as seen with the unit facing right (so a
# hanging arm or leg swings forward for r > 0, an upright torso or head leans back). Each part turns
# about its joint and carries the parts that hang from it; the engine's rig is flat (every part a child
# of the animated object), so the generator resolves the chain and writes each part's own offset and
# turn from the rest pose.

def _rot(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def _angle(v):
    return math.degrees(math.atan2(v[1], v[0]))


def solve(rig, pose):
    """World (design frame, y up) placement of every node: {name: (x, y, rot, sx, sy)}."""
    def rest(name):
        j = rig.hip if name == "hip" else rig.get(name).joint
        return (j[0], -j[1])

    out = {}
    hp = pose.get("hip", {})
    h0 = rest("hip")
    out["hip"] = (h0[0] + hp.get("x", 0), h0[1] + hp.get("y", 0), hp.get("r", 0), 1.0, 1.0)
    gripped = {a: w for a, w in rig.grips}
    pending = [p for p in rig.parts]
    guard = 0
    while pending:
        guard += 1
        if guard > 1000:
            raise RuntimeError("rig %s: parent loop" % rig.kind)
        p = pending.pop(0)
        if p.parent not in out or (p.name in gripped and gripped[p.name] not in out):
            pending.append(p)
            continue
        px, py, pr, psx, psy = out[p.parent]
        pj = rest(p.parent)
        j = rest(p.name)
        d = ((j[0] - pj[0]) * psx, (j[1] - pj[1]) * psy)
        dd = _rot(d, pr)
        q = pose.get(p.name, {})
        x, y = px + dd[0] + q.get("x", 0), py + dd[1] + q.get("y", 0)
        r = pr + q.get("r", 0)
        if p.name in gripped:
            # turn the arm so that its hand reaches the grip where the weapon now is
            wx, wy, wr, _, _ = out[gripped[p.name]]
            wj = rest(gripped[p.name])
            tip = (p.tip[0], -p.tip[1])
            g = _rot((tip[0] - wj[0], tip[1] - wj[1]), wr)
            target = (wx + g[0], wy + g[1])
            r = _angle((target[0] - x, target[1] - y)) - _angle((tip[0] - j[0], tip[1] - j[1]))
        out[p.name] = (x, y, r, q.get("sx", 1.0), q.get("sy", 1.0))
    return out


def blend(a, b, t):
    """Pose between a and b (t 0..1), channel by channel."""
    out = {}
    for name in set(a) | set(b):
        pa, pb = a.get(name, {}), b.get(name, {})
        d = {}
        for ch in set(pa) | set(pb):
            dv = 1.0 if ch in ("sx", "sy") else 0.0
            d[ch] = pa.get(ch, dv) + (pb.get(ch, dv) - pa.get(ch, dv)) * t
        out[name] = d
    return out


def ease(t):
    return 0.5 - 0.5 * math.cos(math.pi * t)


def keyed(keys, t):
    """A pose from (time, pose, easing) keys, eased between neighbours."""
    for (t0, p0, *_), (t1, p1, *e) in zip(keys, keys[1:]):
        if t0 <= t <= t1:
            f = 0 if t1 <= t0 else (t - t0) / (t1 - t0)
            mode = e[0] if e else "ease"
            f = ease(f) if mode == "ease" else (f if mode == "linear" else 1 - (1 - f) ** 2.2)
            return blend(p0, p1, f)
    return keys[-1][1]


def add_pose(*poses):
    out = {}
    for p in poses:
        for name, d in p.items():
            o = out.setdefault(name, {})
            for ch, v in d.items():
                if ch in ("sx", "sy"):
                    o[ch] = o.get(ch, 1.0) * v
                else:
                    o[ch] = o.get(ch, 0.0) + v
    return out


class Motion:
    """How a kind moves: its loop, its attack and the parts its attack shows or hides."""

    def __init__(self, loop_name, loop_len, loop, attack_len, attack, strike, idle=None, shows=(), hides=(),
                 idle_len=1.6):
        self.loop_name, self.loop_len, self.loop = loop_name, loop_len, loop
        self.attack_len, self.attack, self.strike = attack_len, attack, strike
        self.idle, self.idle_len = idle, idle_len
        self.shows = list(shows)      # (part, from, to): an effect part shown over that span
        self.hides = list(hides)      # (part, from, to): a held item gone over that span (thrown)


def S(phase, k=1.0, off=0.0):
    return math.sin(2 * math.pi * (phase * k + off))


def C(phase, k=1.0, off=0.0):
    return math.cos(2 * math.pi * (phase * k + off))


def biped_walk(ph, leg=18, arm=16, leg_len=48, bob=1.0, lean=0.0, head=2.0, arms=("front_arm", "back_arm"),
               arm_base=(0.0, 0.0), sway=0.0):
    s = S(ph)
    drop = leg_len * (1 - math.cos(math.radians(leg * s)))
    p = {
        "hip": {"y": -drop * bob - 1.5 * (1 - abs(C(ph))) * bob, "r": sway * S(ph, 2)},
        "front_leg": {"r": leg * s},
        "back_leg": {"r": -leg * s},
        "torso": {"r": -lean * (0.5 + 0.5 * abs(C(ph))) + 1.5 * S(ph, 2)},
        "head": {"r": head * S(ph, 2, 0.25)},
    }
    if arms[0]:
        p[arms[0]] = {"r": -arm * s + arm_base[0]}
    if arms[1]:
        p[arms[1]] = {"r": arm * s + arm_base[1]}
    return p


def breathe(ph, amp=1.5, arms=("front_arm", "back_arm")):
    p = {"hip": {"y": -amp * (0.5 - 0.5 * C(ph))}, "head": {"r": 1.5 * S(ph)}}
    for a in arms:
        if a:
            p[a] = {"r": 2.0 * S(ph, 1, 0.1)}
    return p


# ----------------------------------------------------------------------------------------------
# The motions of each kind
# ----------------------------------------------------------------------------------------------

def m_blademan():
    walk = lambda ph: add_pose(biped_walk(ph, 18, 14), {"weapon": {"r": 4 * S(ph)}})
    atk = [
        (0.0, {}),
        (0.22, {"hip": {"x": -3}, "torso": {"r": 6}, "head": {"r": 4}, "front_arm": {"r": 150}, "weapon": {"r": 25},
                "back_arm": {"r": -25}, "front_leg": {"r": 8}, "back_leg": {"r": -6}}),
        (0.35, {"hip": {"x": 7, "y": -2}, "torso": {"r": -12}, "head": {"r": -6}, "front_arm": {"r": 62},
                "weapon": {"r": -40}, "back_arm": {"r": 30}, "front_leg": {"r": 16}, "back_leg": {"r": -14}}, "fast"),
        (0.48, {"hip": {"x": 6, "y": -2}, "torso": {"r": -10}, "head": {"r": -5}, "front_arm": {"r": 40},
                "weapon": {"r": -50}, "back_arm": {"r": 26}, "front_leg": {"r": 14}, "back_leg": {"r": -12}}),
        (0.7, {}),
    ]
    return Motion("walk", 0.64, walk, 0.7, lambda t: keyed(atk, t), 0.35, shows=[("slash", 0.33, 0.45)])


def m_pistolman():
    walk = lambda ph: add_pose(biped_walk(ph, 18, 14), {"weapon": {"r": 3 * S(ph)}})
    aim = {"front_arm": {"r": 72}, "weapon": {"r": -47}, "torso": {"r": 3}, "back_arm": {"r": 8}, "head": {"r": -2},
           "front_leg": {"r": 6}, "back_leg": {"r": -6}}
    kick = add_pose(aim, {"front_arm": {"r": 12}, "weapon": {"r": 8}, "hip": {"x": -2}, "torso": {"r": 3},
                          "head": {"r": 3}})
    atk = [(0.0, {}), (0.2, aim), (0.3, aim), (0.36, kick, "fast"), (0.52, aim), (0.62, aim), (0.8, {})]
    return Motion("walk", 0.64, walk, 0.8, lambda t: keyed(atk, t), 0.3, shows=[("muzzle", 0.3, 0.38)])


def m_bombman():
    walk = lambda ph: add_pose(biped_walk(ph, 26, 20, bob=1.2), {"grenade": {"r": 5 * S(ph)}})
    atk = [
        (0.0, {}),
        (0.28, {"hip": {"x": -4}, "torso": {"r": 8}, "head": {"r": 5}, "front_arm": {"r": -140}, "back_arm": {"r": 40},
                "front_leg": {"r": 16}, "back_leg": {"r": -10}}),
        (0.45, {"hip": {"x": 6, "y": -2}, "torso": {"r": -10}, "head": {"r": -4}, "front_arm": {"r": 115},
                "back_arm": {"r": -30}, "front_leg": {"r": 18}, "back_leg": {"r": -14}}, "fast"),
        (0.6, {"hip": {"x": 5, "y": -2}, "torso": {"r": -8}, "head": {"r": -3}, "front_arm": {"r": 70},
               "back_arm": {"r": -24}, "front_leg": {"r": 14}, "back_leg": {"r": -12}}),
        (0.9, {}),
    ]
    return Motion("walk", 0.5, walk, 0.9, lambda t: keyed(atk, t), 0.45, hides=[("grenade", 0.45, 0.8)])


def m_gunman():
    walk = lambda ph: add_pose(biped_walk(ph, 18, 0, arms=(None, None)), {"weapon": {"r": 2 * S(ph, 2), "y": -1 * S(ph, 2)}})
    brace = {"hip": {"x": -2}, "torso": {"r": 3}, "front_leg": {"r": 10}, "back_leg": {"r": -8}}
    kick = add_pose(brace, {"weapon": {"x": -7, "r": 7}, "torso": {"r": 4}, "head": {"r": 4}, "hip": {"x": -2}})
    atk = [(0.0, {}), (0.2, brace), (0.35, brace), (0.39, kick, "fast"), (0.55, add_pose(brace, {"weapon": {"r": 2}})),
           (0.7, brace), (0.9, {})]
    return Motion("walk", 0.64, walk, 0.9, lambda t: keyed(atk, t), 0.35, shows=[("muzzle", 0.35, 0.43)])


def m_sawman():
    def walk(ph):
        return add_pose(biped_walk(ph, 16, 0, leg_len=50, bob=1.3, arms=(None, None)),
                        {"weapon": {"r": 2 * S(ph, 2), "y": 1.5 * S(ph, 4)}})
    atk_keys = [
        (0.0, {}),
        (0.3, {"hip": {"x": -4}, "torso": {"r": 7}, "head": {"r": 5}, "weapon": {"r": 38, "y": 6},
               "front_leg": {"r": 8}, "back_leg": {"r": -8}}),
        (0.5, {"hip": {"x": 8, "y": -3}, "torso": {"r": -10}, "head": {"r": -6}, "weapon": {"r": -28, "x": 8},
               "front_leg": {"r": 16}, "back_leg": {"r": -14}}, "fast"),
        (0.66, {"hip": {"x": 7, "y": -3}, "torso": {"r": -9}, "head": {"r": -5}, "weapon": {"r": -22, "x": 6},
                "front_leg": {"r": 14}, "back_leg": {"r": -12}}),
        (1.0, {}),
    ]

    def atk(t):
        buzz = {"weapon": {"y": 1.2 * S(t / 0.05)}}       # the engine runs: a small shake all through
        return add_pose(keyed(atk_keys, t), buzz)
    return Motion("walk", 0.72, walk, 1.0, atk, 0.5, shows=[("slash", 0.48, 0.62)])


def m_zombie1():
    def walk(ph):
        p = biped_walk(ph, 16, 0, lean=0, head=5, arms=(None, None), sway=2)
        p["front_arm"] = {"r": 6 * S(ph) + 4}
        p["back_arm"] = {"r": -6 * S(ph) + 2}
        return p
    atk = [
        (0.0, {}),
        (0.35, {"hip": {"x": -3}, "torso": {"r": 8}, "head": {"r": 10}, "front_arm": {"r": 62}, "back_arm": {"r": 52},
                "front_leg": {"r": 6}, "back_leg": {"r": -6}}),
        (0.55, {"hip": {"x": 6, "y": -2}, "torso": {"r": -12}, "head": {"r": -10}, "front_arm": {"r": -42},
                "back_arm": {"r": -30}, "front_leg": {"r": 14}, "back_leg": {"r": -12}}, "fast"),
        (0.72, {"hip": {"x": 5, "y": -2}, "torso": {"r": -10}, "head": {"r": -8}, "front_arm": {"r": -32},
                "back_arm": {"r": -24}, "front_leg": {"r": 12}, "back_leg": {"r": -10}}),
        (1.0, {}),
    ]
    return Motion("run", 0.8, walk, 1.0, lambda t: keyed(atk, t), 0.55, shows=[("slash", 0.53, 0.65)])


def m_faster():
    def run(ph):
        p = biped_walk(ph, 30, 0, leg_len=58, bob=1.0, lean=4, head=4, arms=(None, None))
        p["front_arm"] = {"r": -26 * S(ph)}
        p["back_arm"] = {"r": 26 * S(ph)}
        p["hip"]["y"] += 3 * abs(S(ph))
        return p
    atk = [
        (0.0, {}),
        (0.18, {"hip": {"x": -3}, "torso": {"r": 8}, "head": {"r": 6}, "front_arm": {"r": 80}, "back_arm": {"r": 30},
                "front_leg": {"r": 10}, "back_leg": {"r": -8}}),
        (0.35, {"hip": {"x": 9, "y": -2}, "torso": {"r": -12}, "head": {"r": -8}, "front_arm": {"r": -55},
                "back_arm": {"r": -20}, "front_leg": {"r": 18}, "back_leg": {"r": -16}}, "fast"),
        (0.5, {"hip": {"x": 7, "y": -2}, "torso": {"r": -10}, "head": {"r": -6}, "front_arm": {"r": -40},
               "back_arm": {"r": -12}, "front_leg": {"r": 14}, "back_leg": {"r": -12}}),
        (0.7, {}),
    ]
    return Motion("run", 0.5, run, 0.7, lambda t: keyed(atk, t), 0.35, shows=[("slash", 0.33, 0.45)])


def m_wolf():
    def run(ph):
        return {
            "hip": {"y": 5 * abs(S(ph)) - 2, "r": 4 * S(ph)},
            "body": {"r": 0},
            "fore_leg": {"r": 32 * S(ph)},
            "back_fore_leg": {"r": 32 * S(ph, 1, 0.12)},
            "hind_leg": {"r": -30 * S(ph, 1, 0.05)},
            "back_hind_leg": {"r": -30 * S(ph, 1, 0.17)},
            "tail": {"r": 14 * S(ph, 2)},
            "head": {"r": -5 * S(ph)},
            "jaw": {"r": -6 - 4 * S(ph, 2)},
        }
    atk = [
        (0.0, {}),
        (0.18, {"hip": {"x": -6, "y": 2}, "body": {"r": 5}, "head": {"r": 14}, "jaw": {"r": -30},
                "fore_leg": {"r": -10}, "back_fore_leg": {"r": -8}, "hind_leg": {"r": 10}, "back_hind_leg": {"r": 8},
                "tail": {"r": 12}}),
        (0.35, {"hip": {"x": 14, "y": -2}, "body": {"r": -5}, "head": {"r": -12}, "jaw": {"r": 0},
                "fore_leg": {"r": 24}, "back_fore_leg": {"r": 20}, "hind_leg": {"r": -16}, "back_hind_leg": {"r": -14},
                "tail": {"r": -8}}, "fast"),
        (0.5, {"hip": {"x": 10, "y": -2}, "body": {"r": -4}, "head": {"r": -8}, "jaw": {"r": -4},
               "fore_leg": {"r": 18}, "back_fore_leg": {"r": 14}, "hind_leg": {"r": -10}, "back_hind_leg": {"r": -8}}),
        (0.7, {}),
    ]
    return Motion("run", 0.5, run, 0.7, lambda t: keyed(atk, t), 0.35, shows=[("slash", 0.33, 0.45)],
                  idle=lambda ph: {"hip": {"y": -1.5 * (0.5 - 0.5 * C(ph))}, "tail": {"r": 6 * S(ph, 2)},
                                   "head": {"r": 2 * S(ph)}})


def m_thrower():
    def walk(ph):
        p = biped_walk(ph, 20, 0, leg_len=42, head=4, arms=(None, None), sway=2)
        p["front_arm"] = {"r": -14 * S(ph)}
        p["back_arm"] = {"r": 14 * S(ph)}
        return p
    atk = [
        (0.0, {}),
        (0.35, {"hip": {"x": -4}, "torso": {"r": 12}, "head": {"r": 6}, "front_arm": {"r": -150}, "back_arm": {"r": 30},
                "front_leg": {"r": 12}, "back_leg": {"r": -8}}),
        (0.55, {"hip": {"x": 6, "y": -2}, "torso": {"r": -8}, "head": {"r": -6}, "front_arm": {"r": 105},
                "back_arm": {"r": -20}, "front_leg": {"r": 16}, "back_leg": {"r": -12}}, "fast"),
        (0.72, {"hip": {"x": 5, "y": -2}, "torso": {"r": -6}, "head": {"r": -4}, "front_arm": {"r": 60},
                "back_arm": {"r": -16}, "front_leg": {"r": 12}, "back_leg": {"r": -10}}),
        (1.0, {}),
    ]
    return Motion("run", 0.6, walk, 1.0, lambda t: keyed(atk, t), 0.55, hides=[("stone", 0.55, 0.9)])


def m_ghost():
    def glide(ph):
        return {"hip": {"y": 6 * S(ph), "r": 3 * S(ph, 1, 0.25)},
                "front_arm": {"r": 10 * S(ph, 1, 0.1)}, "back_arm": {"r": 10 * S(ph, 1, 0.35)}}
    atk = [
        (0.0, {}),
        (0.25, {"hip": {"x": -6, "y": 6}, "body": {"r": 8}, "front_arm": {"r": 75}, "back_arm": {"r": 60}}),
        (0.45, {"hip": {"x": 12, "y": -4}, "body": {"r": -10}, "front_arm": {"r": -45}, "back_arm": {"r": -30}}, "fast"),
        (0.62, {"hip": {"x": 9, "y": -3}, "body": {"r": -8}, "front_arm": {"r": -35}, "back_arm": {"r": -22}}),
        (0.9, {}),
    ]
    return Motion("run", 0.8, glide, 0.9, lambda t: keyed(atk, t), 0.45, shows=[("slash", 0.43, 0.55)],
                  idle=lambda ph: {"hip": {"y": 5 * S(ph)}, "front_arm": {"r": 6 * S(ph, 1, 0.2)},
                                   "back_arm": {"r": 6 * S(ph, 1, 0.45)}})


def m_exploder():
    def waddle(ph):
        p = biped_walk(ph, 22, 0, leg_len=40, bob=1.0, head=3, arms=(None, None))
        p["hip"]["r"] = 5 * S(ph)
        p["front_arm"] = {"r": 20 * S(ph) + 10}
        p["back_arm"] = {"r": -20 * S(ph) + 10}
        return p
    keys = [
        (0.0, {}),
        (0.5, {"torso": {"sx": 1.16, "sy": 1.14}, "front_arm": {"r": 45}, "back_arm": {"r": 40}, "head": {"r": 10}}),
        (0.6, {"torso": {"sx": 1.26, "sy": 1.22}, "front_arm": {"r": 70}, "back_arm": {"r": 65}, "head": {"r": 14},
               "hip": {"y": 3}}, "fast"),
        (0.75, {"torso": {"sx": 1.05, "sy": 1.04}, "front_arm": {"r": 20}, "back_arm": {"r": 15}, "head": {"r": 4}}),
        (1.0, {}),
    ]

    def atk(t):
        shake = 3.0 * S(t / 0.08) * (min(t, 0.6) / 0.6 if t < 0.6 else 0.0)
        return add_pose(keyed(keys, t), {"hip": {"x": shake}})
    return Motion("run", 0.5, waddle, 1.0, atk, 0.6, shows=[("blast", 0.6, 0.76)])


def m_gaint():
    def stomp(ph):
        p = biped_walk(ph, 16, 0, leg_len=100, bob=1.6, head=3, arms=(None, None), sway=2)
        p["front_arm"] = {"r": -8 * S(ph)}
        p["back_arm"] = {"r": 10 * S(ph)}
        p["weapon"] = {"r": -4 * S(ph)}
        return p
    atk = [
        (0.0, {}),
        (0.45, {"hip": {"x": -8}, "torso": {"r": 10}, "head": {"r": 8}, "front_arm": {"r": 165}, "weapon": {"r": 20},
                "back_arm": {"r": -20}, "front_leg": {"r": 6}, "back_leg": {"r": -6}}),
        # the club's head comes down onto the ground line (checked: its lowest point is 3 px into it)
        (0.7, {"hip": {"x": 12, "y": -8}, "torso": {"r": -16}, "head": {"r": -8}, "front_arm": {"r": 64},
               "weapon": {"r": -132}, "back_arm": {"r": 24}, "front_leg": {"r": 18}, "back_leg": {"r": -16}}, "fast"),
        (0.86, {"hip": {"x": 11, "y": -8}, "torso": {"r": -15}, "head": {"r": -7}, "front_arm": {"r": 63},
                "weapon": {"r": -131}, "back_arm": {"r": 22}, "front_leg": {"r": 17}, "back_leg": {"r": -15}}),
        (1.2, {}),
    ]
    return Motion("run", 0.8, stomp, 1.2, lambda t: keyed(atk, t), 0.7, shows=[("slash", 0.66, 0.82)])


MOTIONS = {"blademan": m_blademan, "pistolman": m_pistolman, "bombman": m_bombman, "gunman": m_gunman,
           "sawman": m_sawman, "zombie1": m_zombie1, "faster": m_faster, "wolf": m_wolf, "thrower": m_thrower,
           "ghost": m_ghost, "exploder": m_exploder, "gaint": m_gaint}


# ----------------------------------------------------------------------------------------------
# Controllers (format: docs/animation.md)
# ----------------------------------------------------------------------------------------------

FPS = 30.0     # key rate of the written clips: fine enough that linear keys follow the chains


def clip_from(rig, length, pose_at, extra_times=(), cyclic=False):
    """Samples a pose function into a clip of per-part transform keys (world units, engine degrees)."""
    n = max(2, int(round(length * FPS)))
    times = sorted(set([round(length * i / n, 4) for i in range(n + 1)] + [round(t, 4) for t in extra_times]))
    rest = solve(rig, {})
    tracks = {p.name: {"position": [], "rotation": [], "scale": []} for p in rig.parts}
    f = rig.facing
    for t in times:
        pose = pose_at(0.0 if cyclic and t >= length else t)
        w = solve(rig, pose)
        for p in rig.parts:
            x, y, r, sx, sy = w[p.name]
            x0, y0, r0, _, _ = rest[p.name]
            tracks[p.name]["position"].append({"time": t, "value": [r4(f * (x - x0) / PPU), r4((y - y0) / PPU)]})
            tracks[p.name]["rotation"].append({"time": t, "value": round(f * (r - r0), 2)})
            tracks[p.name]["scale"].append({"time": t, "value": [round(sx, 4), round(sy, 4)]})
    out = []
    for p in rig.parts:
        tr = {"path": p.name}
        for ch, still in (("position", [0.0, 0.0]), ("rotation", 0.0), ("scale", [1.0, 1.0])):
            keys = tracks[p.name][ch]
            if all(k["value"] == still or (isinstance(still, list) and all(abs(a - b) < 1e-4 for a, b in zip(k["value"], still)))
                   or (not isinstance(still, list) and abs(k["value"] - still) < 0.01) for k in keys):
                continue
            tr[ch] = thin_keys(keys)
        if len(tr) > 1:
            out.append(tr)
    return {"length": length, "transforms": out}


def thin_keys(keys):
    """Drops keys that the linear interpolation of their neighbours reproduces."""
    def val(k):
        v = k["value"]
        return v if isinstance(v, list) else [v]
    kept = [keys[0]]
    for i in range(1, len(keys) - 1):
        a, b, c = kept[-1], keys[i], keys[i + 1]
        span = c["time"] - a["time"]
        f = (b["time"] - a["time"]) / span if span > 0 else 0
        guess = [va + (vc - va) * f for va, vc in zip(val(a), val(c))]
        tol = 0.15 if not isinstance(b["value"], list) else 0.0004
        if any(abs(g - v) > tol for g, v in zip(guess, val(b))):
            kept.append(b)
    kept.append(keys[-1])
    return kept


def fx_image(rig, part):
    return "units/%s/%s.svg" % (rig.kind, part)


def controller(rig, motion):
    idle = motion.idle or (lambda ph: breathe(ph, arms=tuple(a for a in ("front_arm", "back_arm")
                                                               if any(p.name == a for p in rig.parts))))
    loop = clip_from(rig, motion.loop_len, lambda t: motion.loop(t / motion.loop_len), cyclic=True)
    idle_clip = clip_from(rig, motion.idle_len, lambda t: idle(t / motion.idle_len), cyclic=True)
    marks = [motion.strike] + [t for _, a, b in motion.shows + motion.hides for t in (a, b)]
    attack = clip_from(rig, motion.attack_len, motion.attack, extra_times=marks)
    sprites = []
    for part, a, b in motion.shows:
        sprites.append({"path": part, "keys": [{"time": 0, "image": ""}, {"time": a, "image": fx_image(rig, part)},
                                               {"time": b, "image": ""}]})
    for part, a, b in motion.hides:
        sprites.append({"path": part, "keys": [{"time": 0, "image": fx_image(rig, part)}, {"time": a, "image": ""},
                                               {"time": b, "image": fx_image(rig, part)}]})
    if sprites:
        attack["sprites"] = sprites
    attack["events"] = [{"time": motion.strike, "method": "attackTrigger"}]
    name = motion.loop_name
    trans = [{"trigger": "attack", "to": "attack"}, {"trigger": name, "to": name}]
    if name == "run":
        trans.append({"trigger": "walk", "to": "run"})
    trans.append({"trigger": "idle", "to": "idle"})
    doc = {
        "_": "Written by tools/gen_units.py from the rig in sprites/units/%s/rig.json; do not edit by hand. "
             "Every clip starts on the rest pose; attack calls attackTrigger at %.2f s, the striking frame."
             % (rig.kind, motion.strike),
        "start": name,
        "states": {name: {"clip": name}, "attack": {"clip": "attack"}, "idle": {"clip": "idle"}},
        "transitions": trans,
        "clips": {name: loop, "attack": attack, "idle": idle_clip},
    }
    return doc


# ----------------------------------------------------------------------------------------------
# Debris, blood, shadow
# ----------------------------------------------------------------------------------------------
# The pieces a unit bursts into are its own parts, cut loose: p1..p5 in the order of the bursts' pushes
# (the head goes straight up). Where a part was joined to the body, a dark wound marks the cut.

DEBRIS = {
    "blademan": [("head", "head"), ("torso", "torso"), ("arm", "front_arm"), ("leg", "front_leg"), ("weapon", "weapon")],
    "pistolman": [("head", "head"), ("torso", "torso"), ("arm", "front_arm"), ("leg", "front_leg"), ("weapon", "weapon")],
    "bombman": [("head", "head"), ("torso", "torso"), ("arm", "front_arm"), ("leg", "front_leg"), ("weapon", "grenade")],
    "gunman": [("head", "head"), ("torso", "torso"), ("arm", "front_arm"), ("leg", "front_leg"), ("weapon", "weapon")],
    "sawman": [("head", "head"), ("torso", "torso"), ("arm", "front_arm"), ("leg", "front_leg"), ("weapon", "weapon")],
    "zombie1": [("head", "head"), ("torso", "torso"), ("arm", "front_arm"), ("leg", "front_leg"), ("arm2", "back_arm")],
    "faster": [("head", "head"), ("torso", "torso"), ("arm", "front_arm"), ("leg", "front_leg"), ("leg2", "back_leg")],
    "wolf": [("head", "head"), ("body", "body"), ("leg", "fore_leg"), ("leg2", "hind_leg"), ("tail", "tail")],
    "thrower": [("head", "head"), ("torso", "torso"), ("arm", "front_arm"), ("leg", "front_leg"), ("stone", "stone")],
    "ghost": [("body", "body"), ("arm", "front_arm"), ("arm2", "back_arm"), ("wisp", None), ("wisp2", None)],
    "exploder": [("head", "head"), ("torso", "torso"), ("arm", "front_arm"), ("leg", "front_leg"), ("arm2", "back_arm")],
    "gaint": [("head", "head"), ("torso", "torso"), ("arm", "front_arm"), ("leg", "front_leg"), ("weapon", "weapon")],
}
WOUND = Tone("#7a2430", "#5a1a24", "#963844")
CUT_AT = {"head": "joint", "front_arm": "joint", "back_arm": "joint", "front_leg": "joint", "back_leg": "joint",
          "fore_leg": "joint", "hind_leg": "joint", "tail": "joint"}


def ghost_wisp(rig, seed):
    pen = rig.pen
    pale = Tone("#dde9f3", "#a9bcd4", "#ffffff")
    pts = [(0, -30), (14, -24), (18, -8), (8, 0), (-8, -2), (-20, 6), (-16, -8), (-14, -24)]
    pts = [(x * (1 + 0.15 * seed), y * (1 - 0.1 * seed)) for x, y in pts]
    shape = pen.smooth(pts, 4)
    return fill(shape, pale.shadow, 0.74) + fill(pen.smooth([(x * 0.8 - 2, y * 0.8 - 4) for x, y in pts], 4),
                                                  pale.base, 0.74) + stroke(shape, OUTLINE, OUTLINE_W, 0.75)


def write_debris(rig, out):
    pieces = []
    for i, (fname, part) in enumerate(DEBRIS[rig.kind]):
        if part is None:
            els = ghost_wisp(rig, i - 3)
        else:
            p = rig.get(part)
            els = list(p.els)
            if part in CUT_AT:
                j = rig.pen.P(p.joint)
                r = 7 if rig.kind != "gaint" else 14
                els += shaded(Ellipse(j, r, r * 0.8), WOUND, line=3, ink="#3e1218", hl=0)
            elif part in ("torso", "body") and rig.kind != "ghost":
                neck_j = rig.pen.P(rig.get("head").joint)
                r = 8 if rig.kind != "gaint" else 16
                els += shaded(Ellipse(neck_j, r, r * 0.7), WOUND, line=3, ink="#3e1218", hl=0)
        box = bounds_of(els)
        path = "debris/%s/%s.svg" % (rig.kind, fname)
        write_text(os.path.join(out, "sprites", path), svg_doc(els, box))
        pieces.append({"name": "p%d" % (i + 1), "image": path, "pivot": [0.5, 0.5],
                       "size": [r4(box[2] / PPU), r4(box[3] / PPU)], "from": part or "wisp"})
    doc = {"_": "Written by tools/gen_units.py; format in docs/art.md.", "kind": rig.kind, "pixelsPerUnit": PPU,
           "pieces": pieces}
    write_text(os.path.join(out, "sprites", "debris", rig.kind, "pieces.json"), json_text(doc))


class Lcg:
    """A tiny seeded generator, so that the splats never change between runs or Python versions."""

    def __init__(self, seed):
        self.s = seed * 2654435761 % 2 ** 32

    def next(self):
        self.s = (1103515245 * self.s + 12345) % 2 ** 31
        return self.s / 2 ** 31

    def uniform(self, a, b):
        return a + (b - a) * self.next()


def blood_splat(n):
    """A low flat splat on the ground seen from the side: a puddle, a few drops around it."""
    rnd = Lcg(n)
    hero = n <= 2
    tone = Tone("#6c1e26", "#561820", "#80303a") if hero else Tone("#5e1e2c", "#4a1824", "#733042")
    edge = "#3e1218"
    w = 46 + 6 * n
    pts = []
    k = 18
    for i in range(k):
        a = 2 * math.pi * i / k
        rx = w * rnd.uniform(0.8, 1.05)
        ry = rnd.uniform(9, 13) if math.sin(a) < 0 else rnd.uniform(5, 8)
        pts.append((rx * math.cos(a), ry * math.sin(a)))
    puddle = Free(smooth_closed(pts, 4))
    els = fill(puddle, tone.shadow) + fill(Free(smooth_closed([(x * 0.82 - 4, y * 0.7 - 2) for x, y in pts], 4)), tone.base)
    els += fill(Ellipse((-w * 0.3, -5), w * 0.25, 2.5), tone.hi)
    els += stroke(puddle, edge, 3)
    for _ in range(5 + n):
        side = -1 if rnd.next() < 0.5 else 1
        x = side * rnd.uniform(w * 0.95, w * 1.4)
        rr = rnd.uniform(3, 6.5)
        e = Ellipse((x, rnd.uniform(-2, 4)), rr * 1.5, rr * 0.7)
        els += flat(e, tone.base, line=2.5, ink=edge)
    return els


def shadow_svg():
    els = []
    for i in range(7):
        k = 1 - i * 0.09
        els += fill(Ellipse((0, 0), 66 * k, 13 * k), "#1a1422", 0.075)
    return els


def write_common(out):
    write_text(os.path.join(out, "sprites", "units", "shadow.svg"),
               svg_doc(shadow_svg(), bounds_of(shadow_svg(), margin=1)))
    for n in range(1, 5):
        els = blood_splat(n)
        write_text(os.path.join(out, "sprites", "effects", "blood%d.svg" % n), svg_doc(els, bounds_of(els)))


# ----------------------------------------------------------------------------------------------
# Writing the rigs
# ----------------------------------------------------------------------------------------------

def r4(v):
    v = round(v, 4)
    return 0.0 if v == 0 else v


def rig_record(rig):
    """Lays out every part image and returns the rig description (see docs/art.md)."""
    parts = []
    for p in rig.parts:
        jw = rig.pen.P(p.joint)
        box = bounds_of(p.els, extra=[jw])
        p.bounds = box
        x0, y0, w, h = box
        parts.append({
            "name": p.name,
            "image": "" if p.fx else "units/%s/%s.svg" % (rig.kind, p.name),
            "pivot": [r4((jw[0] - x0) / w), r4((y0 + h - jw[1]) / h)],
            "position": [r4(jw[0] / PPU), r4(-jw[1] / PPU)],
            "sortingOrder": 0,
            "parent": p.parent,
            "joint": p.note,
            "sizePx": [w, h],
        })
        if p.fx:
            parts[-1]["strikeImage"] = "units/%s/%s.svg" % (rig.kind, p.name)
    top = min(p.bounds[1] for p in rig.parts if not p.fx)
    return parts, -top / PPU


def write_rig(rig, out):
    parts, height = rig_record(rig)
    for p in rig.parts:
        write_text(os.path.join(out, "sprites", "units", rig.kind, p.name + ".svg"),
                   svg_doc(p.els, p.bounds))
    hip = rig.pen.P(rig.hip)
    doc = {
        "_": "Written by tools/gen_units.py; format in docs/art.md.",
        "kind": rig.kind,
        "facing": "right" if rig.facing > 0 else "left",
        "pixelsPerUnit": PPU,
        "height": r4(height),
        "root": {"name": "hip", "position": [r4(hip[0] / PPU), r4(-hip[1] / PPU)]},
        "parts": parts,
    }
    write_text(os.path.join(out, "sprites", "units", rig.kind, "rig.json"), json_text(doc))
    return doc


def json_text(doc):
    """JSON with one part or key per line: short enough to read, stable enough to diff."""
    def enc(v, ind):
        pad = "  " * ind
        if isinstance(v, dict):
            if all(not isinstance(x, (dict, list)) or (isinstance(x, list) and all(not isinstance(y, (dict, list)) for y in x))
                   for x in v.values()) and len(json.dumps(v)) < 150:
                return json.dumps(v, separators=(", ", ": "))
            items = ['%s  %s: %s' % (pad, json.dumps(k), enc(x, ind + 1)) for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list):
            if all(not isinstance(x, (dict, list)) for x in v) or len(json.dumps(v)) < 110:
                return json.dumps(v, separators=(", ", ": "))
            return "[\n" + ",\n".join(pad + "  " + enc(x, ind + 1) for x in v) + "\n" + pad + "]"
        return json.dumps(v)
    return enc(doc, 0) + "\n"


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("kinds", nargs="*", help="only these kinds (default: all)")
    add_root_options(ap)
    args = ap.parse_args(argv)
    kinds = args.kinds or list(KINDS)
    for k in kinds:
        if k not in KINDS:
            sys.exit("unknown kind: %s (known: %s)" % (k, ", ".join(KINDS)))
    if not args.kinds:
        write_common(args.out)
    for k in kinds:
        rig = KINDS[k]()
        doc = write_rig(rig, args.out)
        write_debris(rig, args.out)
        ctrl = controller(rig, MOTIONS[k]())
        write_text(os.path.join(args.out, "anim", "units", k + ".json"), json_text(ctrl))
        print("%-10s %d parts, %.2f units tall" % (k, len(doc["parts"]), doc["height"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
