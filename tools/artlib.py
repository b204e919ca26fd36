"""What the art generators share: the drawing scale, the outline, colour mixing, the SVG writer and
the file writer. Standard library only.

Every generator that imports this writes byte-identical files for the same inputs, so the numbers
here are part of the committed assets: changing one means regenerating (tools/check_generated.py
lists every file that then differs).
"""
import json
import os
import re

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
ASSETS = os.path.join(REPO, 'assets')   # the default output and input root of every generator

PPU = 360.0             # source pixels per world unit: twice the 180 px a unit shows at on a 720-line screen
SCREEN_PPU = 180.0      # screen pixels per world unit at 720 lines (camera size 2)
REF_W, REF_H = 1280, 720   # the UI's reference canvas in px: a 720-line screen, the world origin at its centre
OUTLINE = '#2b2233'     # the dark outline every shape carries
OUTLINE_W = 6.0         # outline width in source pixels: 3 px at 720 lines

# The heroes' colours that both their rigs (gen_units) and their portraits (gen_art) draw:
# (base, shadow, highlight), or the base alone where the rig lets its Tone work out the other two.
HERO_TONES = {
    'skin': ('#f2c38f', '#d08f66', '#fde2bf'),
    'steel': ('#c9d3df', '#8d97a8', '#f4f8fc'),
    'darksteel': ('#4a4f5c', '#33323f', '#767d8e'),
    'wood': ('#8a5a36',),
    'gold': ('#e5b53c', '#b07d25', '#fbe49a'),
    'leather': ('#6b4429',),
    'blademan.tunic': ('#3f7fd8', '#2c57a8', '#7fb4f2'),
    'blademan.headband': ('#d8443c', '#a22c2e', '#f3877a'),
    'blademan.hair': ('#4a3026', '#2f1e1b', '#7a5340'),
    'pistolman.shirt': ('#d3b06e', '#a8844e', '#f0d9a2'),
    'pistolman.skin': ('#e7b07c', '#c2825a', '#f8d3ac'),
    'pistolman.scarf': ('#cf3b32', '#9c2a2a', '#ee7a66'),
    'pistolman.hair': ('#6b3f26',),
    'pistolman.hat': ('#8d5a33', '#603a25', '#b98356'),
    'pistolman.hatband': ('#3f2a22',),
    'bombman.vest': ('#f28a26', '#c45e1c', '#ffc070'),
    'bombman.shirt': ('#4e5676', '#363b58', '#7d86a8'),
    'bombman.skin': ('#f6c9a0', '#d89a74', '#fff0dd'),
    'bombman.strap': ('#6e5430',),
    'bombman.cap': ('#a8372e', '#7a2626', '#e0675a'),
    'bombman.pompom': ('#f2e6d2',),
    'bombman.goggle_band': ('#3c3a44',),
    'bombman.goggle_rim': ('#9a9eaa',),
    'bombman.goggle_lens': ('#7fd3ea', '#4f9ab8', '#d8f6ff'),
    'bombman.grenade': ('#56763d', '#3b5530', '#8fb26a'),
    'gunman.jacket': ('#c9773a', '#98542b', '#eeaa6c'),
    'gunman.helmet': ('#5e8a38', '#3f6329', '#9cc26a'),
    'gunman.strap': ('#4a3a2b',),
    'gunman.gun_grip': ('#6e7480',),
    'sawman.yellow': ('#f4c22e', '#c8901e', '#ffe37a'),
    'sawman.black': ('#36313f', '#221e2a', '#5a5366'),
    'sawman.skin': ('#cf9266', '#a8694a', '#eab894'),
    'sawman.beard': ('#3a2a24', '#241a18', '#5b4236'),
    'sawman.beard_line': ('#1c1620',),
    'sawman.hat': ('#f6c83c', '#c8901e', '#fff0a0'),
    'sawman.saw_teeth': ('#6a6f7c',),
    'sawman.saw_case': ('#e4572e', '#b03a26', '#ff9a6a'),
}


# ----------------------------------------------------------------------------------------------
# Numbers and colours
# ----------------------------------------------------------------------------------------------

def num(v, places=2):
    """The shortest text of v rounded to `places` decimals, as SVG attributes carry it ('-0' as '0')."""
    s = '%.*f' % (places, v)
    if '.' in s:
        s = s.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


def rgb(c):
    """'#rrggbb' as three 0..255 integers."""
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hex_colour(channels):
    """Three channel values as '#rrggbb', each rounded and held to 0..255."""
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in channels)


def mix(a, b, t):
    """The colour t of the way from a to b, channel by channel (t 0..1)."""
    ra, rb = rgb(a), rgb(b)
    return hex_colour([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def lighter(c, t=0.25):
    return mix(c, '#ffffff', t)


def darker(c, t=0.25):
    return mix(c, '#000000', t)


# ----------------------------------------------------------------------------------------------
# Path data
# ----------------------------------------------------------------------------------------------

def poly_d(pts, closed=True):
    d = 'M' + ' L'.join('%s %s' % (num(x), num(y)) for x, y in pts)
    return d + ('Z' if closed else '')


def smooth_d(pts, closed=True):
    """Catmull-Rom spline through the points, as cubic Beziers."""
    n = len(pts)
    if n < 3:
        return poly_d(pts, closed)
    d = 'M%s %s' % (num(pts[0][0]), num(pts[0][1]))
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += 'C%s %s %s %s %s %s' % (num(c1[0]), num(c1[1]), num(c2[0]), num(c2[1]), num(p2[0]), num(p2[1]))
    return d + ('Z' if closed else '')


def circle_d(cx, cy, r):
    """A full circle as two arcs, for paths that join several shapes."""
    return 'M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z' % (
        num(cx - r), num(cy), num(r), num(r), num(2 * r), num(r), num(r), num(-2 * r))


# ----------------------------------------------------------------------------------------------
# SVG documents
# ----------------------------------------------------------------------------------------------

def svg_document(w, h, lines, origin=(0, 0), prolog=True):
    """One SVG file: a w x h pixel canvas whose top-left corner is `origin` in drawing coordinates,
    then the given lines, one per line. prolog adds the XML declaration."""
    head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">' % (
        w, h, origin[0], origin[1], w, h)
    text = '\n'.join([head] + list(lines) + ['</svg>']) + '\n'
    return ('<?xml version="1.0" encoding="UTF-8"?>\n' + text) if prolog else text


def svg_inner(text):
    """Everything between a document's <svg ...> tag and its </svg>."""
    return text[text.index('>', text.index('<svg')) + 1:text.rindex('</svg>')]


def rename_ids(text, prefix):
    """Prefixes every id and every url(#id) reference, so pictures inlined into one document keep
    their gradients apart."""
    text = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), text)
    return re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (prefix, m.group(1)), text)


class Svg:
    """A canvas of w x h source pixels that collects shapes and gradients, written by text()."""

    def __init__(self, w, h):
        self.w, self.h = int(round(w)), int(round(h))
        self.defs = []
        self.parts = []
        self.nid = 0

    def _id(self, kind):
        self.nid += 1
        return '%s%d' % (kind, self.nid)

    def lin(self, x1, y1, x2, y2, stops):
        """Linear gradient in user space; stops are (percent, colour[, opacity])."""
        gid = self._id('l')
        s = ''.join(self._stop(st) for st in stops)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" '
                         'x2="%s" y2="%s">%s</linearGradient>' % (gid, num(x1), num(y1), num(x2), num(y2), s))
        return 'url(#%s)' % gid

    def rad(self, cx, cy, r, stops):
        gid = self._id('r')
        s = ''.join(self._stop(st) for st in stops)
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" '
                         'r="%s" fx="%s" fy="%s">%s</radialGradient>'
                         % (gid, num(cx), num(cy), num(r), num(cx), num(cy), s))
        return 'url(#%s)' % gid

    @staticmethod
    def _stop(st):
        off, col = st[0], st[1]
        op = st[2] if len(st) > 2 else 1
        extra = '' if op == 1 else ' stop-opacity="%s"' % num(op)
        return '<stop offset="%s%%" stop-color="%s"%s/>' % (num(off), col, extra)

    def add(self, s):
        self.parts.append(s)

    def open(self, transform):
        # Groups carry transforms only: the game's SVG reader ignores opacity on <g>, so every
        # translucent shape carries its own opacity.
        self.parts.append('<g transform="%s">' % transform)

    def close(self):
        self.parts.append('</g>')

    @staticmethod
    def style(fill, stroke, sw, op, lj=True):
        a = ' fill="%s"' % (fill if fill else 'none')
        if stroke:
            a += ' stroke="%s" stroke-width="%s"' % (stroke, num(sw))
            if lj:
                a += ' stroke-linejoin="round" stroke-linecap="round"'
        if op is not None and op < 1:
            a += ' opacity="%s"' % num(op)
        return a

    def path(self, d, fill=None, stroke=None, sw=OUTLINE_W, op=None):
        self.add('<path d="%s"%s/>' % (d, self.style(fill, stroke, sw, op)))

    def poly(self, pts, fill=None, stroke=None, sw=OUTLINE_W, op=None, closed=True):
        self.path(poly_d(pts, closed), fill, stroke, sw, op)

    def smooth(self, pts, fill=None, stroke=None, sw=OUTLINE_W, op=None, closed=True):
        self.path(smooth_d(pts, closed), fill, stroke, sw, op)

    def rect(self, x, y, w, h, fill=None, stroke=None, sw=OUTLINE_W, rx=0, op=None):
        r = ' rx="%s" ry="%s"' % (num(rx), num(rx)) if rx else ''
        self.add('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>'
                 % (num(x), num(y), num(w), num(h), r, self.style(fill, stroke, sw, op)))

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=OUTLINE_W, op=None):
        self.add('<circle cx="%s" cy="%s" r="%s"%s/>' % (num(cx), num(cy), num(r), self.style(fill, stroke, sw, op)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=OUTLINE_W, op=None):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>'
                 % (num(cx), num(cy), num(rx), num(ry), self.style(fill, stroke, sw, op)))

    def line(self, x1, y1, x2, y2, stroke=OUTLINE, sw=OUTLINE_W, op=None):
        self.path('M%s %sL%s %s' % (num(x1), num(y1), num(x2), num(y2)), None, stroke, sw, op)

    def outlined(self, d, fill, sw=OUTLINE_W, op=None):
        """A shape whose outline only shows on its outer edge: a thick dark copy under the fill.
        Works for unions of overlapping sub-shapes (clouds, bushes) drawn as one path."""
        self.path(d, OUTLINE, OUTLINE, sw * 2, op)
        self.path(d, fill, None, 0, op)

    def embed(self, src, transform):
        """Draws another canvas's shapes into this one under a transform, its gradient ids renamed apart."""
        pre = self._id('e') + '_'
        self.defs.extend(rename_ids(d, pre) for d in src.defs)
        self.open(transform)
        self.parts.extend(rename_ids(p, pre) for p in src.parts)
        self.close()

    def text(self):
        defs = '<defs>%s</defs>' % ''.join(self.defs) if self.defs else ''
        return svg_document(self.w, self.h, [defs, '\n'.join(self.parts)])


# ----------------------------------------------------------------------------------------------
# Files
# ----------------------------------------------------------------------------------------------

def write_text(path, text):
    """Writes UTF-8 with '\\n' line ends whatever the platform, making the folders on the way."""
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as fh:
        fh.write(text)


def read_text(path):
    """The file's text; a file that is missing or unreadable stops the generator with one line naming it."""
    try:
        with open(path, encoding='utf-8') as fh:
            return fh.read()
    except (OSError, UnicodeDecodeError) as e:
        raise SystemExit('%s: cannot read: %s' % (path, e.strerror if isinstance(e, OSError) else e))


def read_json(path):
    """The file's JSON; bad JSON stops the generator with one line naming the file and the place."""
    try:
        return json.loads(read_text(path))
    except json.JSONDecodeError as e:
        raise SystemExit('%s:%d:%d: not valid JSON: %s' % (path, e.lineno, e.colno, e.msg))


def add_root_options(ap, reads=None):
    """The --out option every generator takes (the assets root to write into, the repo's assets/
    by default) and, for a generator that reads other generators' files, --assets (where to read
    them: `reads` names what)."""
    ap.add_argument('--out', default=ASSETS, help='assets root to write into (default: the repo\'s assets/)')
    if reads:
        ap.add_argument('--assets', default=ASSETS,
                        help='assets root to read %s from (default: the repo\'s assets/)' % reads)
