#!/usr/bin/env python3
"""Composes preview pictures from the sprites under assets/sprites/.

    python3 tools/preview_art.py                 # docs/images/field.png and /tmp/art-preview/*.png
    python3 tools/preview_art.py --out DIR       # the sheets go to DIR
    python3 tools/preview_art.py --renderer nanosvg   # rasterise with SDL2_image (the game's SVG reader)

The mock battlefield is 1280x720 with camera size 2: 180 pixels per world unit, the world origin at
the screen centre. Sprites are placed by the pivots that tools/gen_art.py records, the same way the
engine's Sprite places them, so the picture shows whether the layout numbers in docs/art-field.md hold.

Each picture is one SVG that inlines the sprite files (their ids renamed apart) inside transformed
groups, rasterised by rsvg-convert (apt-get install librsvg2-bin) or, with --renderer nanosvg, by
SDL2_image through ctypes. Labels on the sheets are SVG text, which only rsvg-convert draws.
"""
import argparse
import ctypes
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_art  # noqa: E402
import gen_scene_parts  # noqa: E402
from artlib import ASSETS, OUTLINE, PPU, REF_H, REF_W, REPO as ROOT, SCREEN_PPU, read_text, rename_ids, svg_inner  # noqa: E402

SPR = os.path.join(ASSETS, 'sprites')
SCREEN_W, SCREEN_H = REF_W, REF_H   # the mock battle screen: 720 lines at 16:9

META = None   # gen_art's image data (gen_art.image_data), set by main()


class Picture:
    def __init__(self, w, h, bg=None, ppu=SCREEN_PPU):
        self.w, self.h = w, h
        self.ppu = ppu
        self.parts = []
        self.n = 0
        if bg:
            self.parts.append('<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (w, h, bg))

    def _inline(self, name, transform, op=1.0):
        self.n += 1
        body = rename_ids(svg_inner(read_text(os.path.join(SPR, name + '.svg'))), 'i%d_' % self.n)
        o = ' opacity="%g"' % op if op < 1 else ''
        self.parts.append('<g transform="%s"%s>%s</g>' % (transform, o, body))

    def world(self, name, x, y, sx=1.0, sy=1.0, rot=0.0, op=1.0):
        """Place a world sprite with its pivot at world (x, y), as the engine does."""
        m = META[name]
        pw = m['pivot'][0] * m['w_px']
        ph = (1 - m['pivot'][1]) * m['h_px']
        k = self.ppu / PPU
        scr_x = self.w / 2 + x * self.ppu
        scr_y = self.h / 2 - y * self.ppu
        t = 'translate(%g %g) rotate(%g) scale(%g %g) translate(%g %g)' % (scr_x, scr_y, -rot, k * sx, k * sy, -pw, -ph)
        self._inline(name, t, op)

    def ui(self, name, x, y, w=None, h=None, op=1.0):
        """Place a UI image over the rect (x, y, w, h) in reference pixels; w/h default to its own size."""
        m = META[name]
        w = m['ref_px'][0] if w is None else w
        h = m['ref_px'][1] if h is None else h
        t = 'translate(%g %g) scale(%g %g)' % (x, y, w / m['w_px'], h / m['h_px'])
        self._inline(name, t, op)

    def at(self, name, x, y, scale=0.5, op=1.0):
        """Place any image with its top-left corner at (x, y) pixels, at the given scale."""
        self._inline(name, 'translate(%g %g) scale(%g)' % (x, y, scale), op)

    def raw(self, s):
        self.parts.append(s)

    def label(self, x, y, text, size=13, col='#e8e4f0', anchor='middle'):
        self.parts.append('<text x="%g" y="%g" font-family="DejaVu Sans, sans-serif" font-size="%g" fill="%s" '
                          'text-anchor="%s">%s</text>' % (x, y, size, col, anchor, text))

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>'
                % (self.w, self.h, self.w, self.h, '\n'.join(self.parts)))

    def save(self, png, renderer):
        tmp = png[:-4] + '.svg'
        with open(tmp, 'w') as fh:
            fh.write(self.svg())
        if renderer == 'rsvg':
            subprocess.run(['rsvg-convert', '-w', str(self.w), '-h', str(self.h), tmp, '-o', png], check=True)
        else:
            nanosvg_png(tmp, png)
        os.remove(tmp)
        print('wrote', os.path.relpath(png, ROOT) if png.startswith(ROOT) else png)


def nanosvg_png(svg, png):
    img = ctypes.CDLL('libSDL2_image-2.0.so.0')
    sdl = ctypes.CDLL('libSDL2-2.0.so.0')
    img.IMG_Load.restype = ctypes.c_void_p
    img.IMG_Load.argtypes = [ctypes.c_char_p]
    img.IMG_SavePNG.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    sdl.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
    surf = img.IMG_Load(svg.encode())
    if not surf:
        raise SystemExit('SDL2_image could not read ' + svg)
    img.IMG_SavePNG(surf, png.encode())
    sdl.SDL_FreeSurface(surf)


# ----------------------------------------------------------------------------------------------

def field_scene(p, with_action=True, with_ui=True):
    for name in ('field/bg', 'field/enemy', 'field/gate', 'field/ground', 'field/basement'):
        p.world(name, *META[name]['place'])
    if with_action and 'strikes/tank_hull' in META:
        tank(p, -0.6, -1.5)
    if with_action and 'strikes/plane' in META:
        p.world('strikes/plane', -0.6, 0.75)
        hx, hy = gen_art.PLANE_PROP
        p.world('strikes/plane_prop_1', -0.6 + hx, 0.75 + hy)
        p.world('projectiles/airbomb', 0.2, 0.1)
    if with_action and 'effects/explode_2' in META:
        p.world('effects/explode_2', 1.6, -1.42)
        p.world('projectiles/bomb', 0.9, -0.95)
        p.world('projectiles/stone', 2.2, -0.9)
        p.world('effects/dust_1', -2.0, -1.4)
    p.world('field/cover', *META['field/cover']['place'])
    # the house's bar over the house, the gate's bar over the gate; the fill is centred on the frame
    # at full width and scaled in x about its left end
    for name, x, y, frac in [('househp', gen_art.HOUSE_PLACE[0], gen_scene_parts.HOUSE_BAR_Y, 0.72),
                             ('enemyhpbar', gen_art.GATE_PLACE[0], gen_scene_parts.GATE_BAR_Y, 0.45)]:
        p.world('field/%s_frame' % name, x, y)
        fw = META['field/%s_fill' % name]['w_px'] / PPU
        p.world('field/%s_fill' % name, x - fw / 2 + frac * fw / 2, y, sx=frac)
    if with_ui and 'ui/topbar' in META:
        battle_ui(p)


def tank(p, x, y, frame=0, flash=False):
    for part in ('tank_treads_%d' % frame, 'tank_hull', 'tank_barrel', 'tank_turret'):
        p.world('strikes/' + part, x, y)
    if flash:
        mx, my = gen_art.TANK_MUZZLE
        p.world('strikes/tank_flash', x + mx, y + my)


def battle_ui(p):
    p.ui('ui/topbar', 0, 0, SCREEN_W, 64)
    # counters: coin, people, rage, clock
    x = 16
    for icon, w in (('coin', 150), ('population', 130), ('rage', 150), ('clock', 130)):
        p.ui('ui/counter', x, 12, w, 40)
        p.ui('ui/' + icon, x + 4, 14, 36, 36)
        x += w + 12
    p.ui('ui/speed_x1', 1020, 8, 48, 48)
    p.ui('ui/music', 1076, 8, 48, 48)
    p.ui('ui/sfx', 1132, 8, 48, 48)
    p.ui('ui/menu', 1204, 8, 60, 48)
    # icons row
    x = 16
    for i, name in enumerate(['blademan', 'pistolman', 'bombman', 'gunman', 'sawman']):
        hero_icon(p, x, 72, 'ui/portrait_' + name, locked=(i >= 3), cooling=(0.6 if i == 1 else 0), dim=(i == 2))
        x += 82
    x += 14
    for i, name in enumerate(['squad', 'tank', 'plane']):
        hero_icon(p, x, 72, 'ui/portrait_' + name, strike=True, locked=(i == 2), dim=(i == 0))
        x += 82
    x += 14
    hero_icon(p, x, 72, 'ui/supportbox_big', strike=True)


def hero_icon(p, x, y, portrait, strike=False, locked=False, cooling=0.0, dim=False):
    w, h = 76, 94
    frame = 'ui/iconframe_strike' if strike else 'ui/iconframe'
    p.ui(frame, x, y, w, h)
    pm = gen_art.ICON_PORTRAIT
    k = w / META[frame]['ref_px'][0]
    p.ui(portrait, x + pm[0] * k, y + pm[1] * k, pm[2] * k, pm[2] * k, op=0.5 if dim else 1)
    if cooling > 0:
        # a vertical fill from the bottom: the part of the cool-down still to run
        hh = h * cooling
        p.ui('ui/cooldown_mask', x, y + h - hh, w, hh)
    if locked:
        p.ui('ui/lock', x + w / 2 - 16, y + 22, 32, 38)


def field_picture(out, renderer):
    p = Picture(SCREEN_W, SCREEN_H)
    field_scene(p)
    if renderer == 'rsvg':
        texts(p)
    p.save(out, renderer)


def texts(p):
    """What the game itself writes over the skin, so the mock reads like a running battle: the
    skin's text colour, gold prices for heroes and red-orange for strikes."""
    font = 'font-family="DejaVu Sans, sans-serif" font-weight="bold"'
    for x, t in ((60, '125'), (222, '3/5'), (364, '1840'), (526, '01:15')):
        p.raw('<text x="%g" y="39" %s font-size="20" fill="%s">%s</text>' % (x, font, gen_art.TEXT, t))
    prices = ['20', '40', '100', '80', '200', '1500', '2000', '1000', 'x2']
    x = 16
    for i, t in enumerate(prices):
        col = gen_art.GOLD if i < 5 else gen_art.RAGE
        if i == 8:
            col = gen_art.TEXT
        p.raw('<text x="%g" y="158" %s font-size="12" fill="%s" text-anchor="middle">%s</text>' % (x + 42, font, col, t))
        p.raw('<text x="%g" y="88" %s font-size="10" fill="%s" text-anchor="middle">%s</text>'
              % (x + 63.9, font, gen_art.TEXT, str(i + 1) if i < 8 else 'B'))
        x += 82 + (14 if i in (4, 7) else 0)
    for x, y, t in ((gen_art.HOUSE_PLACE[0], gen_scene_parts.HOUSE_BAR_Y, 'Base'),
                    (gen_art.GATE_PLACE[0], gen_scene_parts.GATE_BAR_Y, 'Enemy')):
        sx, sy = p.w / 2 + x * p.ppu, p.h / 2 - y * p.ppu
        p.raw('<text x="%g" y="%g" %s font-size="14" fill="%s" text-anchor="middle" stroke="%s" '
              'stroke-width="3" paint-order="stroke">%s</text>' % (sx, sy - 18, font, gen_art.TEXT, OUTLINE, t))


def wide_fields(out_dir, renderer, suffix):
    # 21:9 at camera size 2.0 and 4:3 at 2.3: what the edges of the field look like
    p = Picture(1680, SCREEN_H)
    field_scene(p, with_action=False, with_ui=False)
    p.save(os.path.join(out_dir, 'field-21x9%s.png' % suffix), renderer)
    p = Picture(960, SCREEN_H, ppu=SCREEN_H / 4.6)   # the view is 2 x 2.3 units high
    field_scene(p, with_action=False, with_ui=False)
    p.save(os.path.join(out_dir, 'field-4x3%s.png' % suffix), renderer)


def bare_field(out, renderer):
    p = Picture(SCREEN_W, SCREEN_H)
    field_scene(p, with_action=False, with_ui=False)
    # guides: the lane band's front and back edges, the tank's start and end heights on the slope
    for y, col in ((gen_art.FRONT_LANE, '#ff3050'), (gen_art.BACK_LANE, '#30ff90'), (-1.3, '#ffe040'), (-1.5, '#40c0ff')):
        sy = SCREEN_H / 2 - y * SCREEN_PPU
        p.raw('<line x1="0" y1="%g" x2="%d" y2="%g" stroke="%s" stroke-width="1" stroke-dasharray="6 4"/>'
              % (sy, SCREEN_W, sy, col))
    # the house, the slope's ends, the gate and the enemy's base
    for x in (gen_art.HOUSE_PLACE[0], -2, -1.2, gen_art.GATE_PLACE[0], gen_art.ENEMY_PLACE[0]):
        sx = SCREEN_W / 2 + x * SCREEN_PPU
        p.raw('<line x1="%g" y1="0" x2="%g" y2="%d" stroke="#ffffff" stroke-width="1" stroke-dasharray="2 6"/>'
              % (sx, sx, SCREEN_H))
    p.save(out, renderer)


def sheet(out, renderer, names, cols=6, cell=(200, 200), title='', scale=0.5, bg='#8a8fa8'):
    rows = (len(names) + cols - 1) // cols
    W, H = cols * cell[0], rows * cell[1] + 30
    p = Picture(W, H, bg)
    p.label(10, 20, title, 16, '#1b1e2a', 'start')
    for i, n in enumerate(names):
        m = META[n]
        cx = (i % cols) * cell[0]
        cy = 30 + (i // cols) * cell[1]
        sc = min(scale, (cell[0] - 16) / m['w_px'], (cell[1] - 30) / m['h_px'])
        w, h = m['w_px'] * sc, m['h_px'] * sc
        x0, y0 = cx + (cell[0] - w) / 2, cy + (cell[1] - 22 - h) / 2
        p.raw('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#6d7290" stroke-width="1"/>' % (x0, y0, w, h))
        p.at(n, x0, y0, sc)
        px, py = x0 + m['pivot'][0] * w, y0 + (1 - m['pivot'][1]) * h
        p.raw('<circle cx="%g" cy="%g" r="3" fill="#ff2060"/>' % (px, py))
        p.label(cx + cell[0] / 2, cy + cell[1] - 8, n.split('/', 1)[1], 12, '#1b1e2a')
    p.save(out, renderer)


def main():
    global META
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', default='/tmp/art-preview')
    ap.add_argument('--renderer', choices=('rsvg', 'nanosvg'), default='rsvg')
    a = ap.parse_args()
    META = gen_art.image_data()
    os.makedirs(a.out, exist_ok=True)
    os.makedirs(os.path.join(ROOT, 'docs', 'images'), exist_ok=True)
    suffix = '' if a.renderer == 'rsvg' else '-nanosvg'
    field_picture(os.path.join(ROOT, 'docs', 'images', 'field.png') if not suffix
                  else os.path.join(a.out, 'field%s.png' % suffix), a.renderer)
    bare_field(os.path.join(a.out, 'field-bare%s.png' % suffix), a.renderer)
    wide_fields(a.out, a.renderer, suffix)
    groups = {}
    for n in META:
        groups.setdefault(n.split('/')[0], []).append(n)
    for g, names in groups.items():
        if g == 'field':
            names = [n for n in names if n not in ('field/bg', 'field/ground', 'field/enemy')]
        big = g in ('strikes',)
        sheet(os.path.join(a.out, 'sheet-%s%s.png' % (g, suffix)), a.renderer, names,
              cols=6, cell=(260, 240) if big or g == 'field' else (200, 190), title=g)


if __name__ == '__main__':
    main()
