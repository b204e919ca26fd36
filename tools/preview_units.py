#!/usr/bin/env python3
"""Composes the unit rigs into a contact sheet PNG, from the files the game reads.

For each kind it reads assets/sprites/units/<kind>/rig.json, the part images it names and, when present,
the controller assets/anim/units/<kind>.json, and draws the rest pose and a few poses sampled from the
walk (or run) and attack clips, once at the source size and once at the size a unit shows at on a
720p screen. The sheet is an SVG that nests the part images unchanged (their ids renamed apart);
rsvg-convert (librsvg2-bin) turns it into the PNG.

    python3 tools/preview_units.py                      # all kinds -> docs/images/units.png
    python3 tools/preview_units.py blademan --out /tmp/b.png --poses 8
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_units  # noqa: E402
from artlib import ASSETS, PPU, REPO as ROOT, SCREEN_PPU, read_json, read_text, rename_ids, svg_inner  # noqa: E402

ORDER = list(gen_units.KINDS)   # the heroes, then the zombies, as gen_units draws them
SCREEN_SCALE = SCREEN_PPU / PPU  # sheet px per source px at the size a unit shows at on a 720-line screen


def read_svg(path):
    """The picture's viewBox (x, y, w, h) and everything inside its <svg> tag."""
    text = read_text(path)
    m = re.search(r'<svg[^>]*viewBox="([-\d. ]+)"[^>]*>', text)
    if m is None:
        raise SystemExit("%s: no viewBox on its <svg> tag" % path)
    return [float(v) for v in m.group(1).split()], svg_inner(text)


class Sheet:
    """The contact sheet's SVG lines; each inlined picture gets its ids prefixed apart."""

    def __init__(self):
        self.body = []
        self.n = 0

    def group(self, transform, inner):
        self.n += 1
        return '<g transform="%s">%s</g>' % (transform, rename_ids(inner, "i%d_" % self.n))

    def add(self, line):
        self.body.append(line)

    def label(self, x, y, size, fill, text, anchor=None):
        a = ' text-anchor="%s"' % anchor if anchor else ""
        self.body.append('<text x="%.0f" y="%.0f" font-family="sans-serif" font-size="%d" fill="%s"%s>%s</text>'
                         % (x, y, size, fill, a, text))


# ---------------------------------------------------------------------------------------------
# Sampling a controller, as the engine does: sprite keys hold, transform keys are linear.
# ---------------------------------------------------------------------------------------------

def sample_keys(keys, t, default):
    if not keys:
        return default
    ks = sorted(keys, key=lambda k: k["time"])
    if t <= ks[0]["time"]:
        return ks[0]["value"]
    for a, b in zip(ks, ks[1:]):
        if a["time"] <= t < b["time"]:
            span = b["time"] - a["time"]
            f = 0 if span <= 0 else (t - a["time"]) / span
            va, vb = a["value"], b["value"]
            if isinstance(va, list):
                return [va[i] + (vb[i] - va[i]) * f for i in range(len(va))]
            return va + (vb - va) * f
    return ks[-1]["value"]


def sample_sprite(keys, t):
    ks = sorted(keys, key=lambda k: k["time"])
    cur = ks[0]["image"]
    for k in ks:
        if k["time"] <= t + 1e-9:
            cur = k["image"]
    return cur


def find_clip(ctrl, state_name):
    """The clip a state plays: written in place, named in "clips", or named like the state."""
    st = ctrl.get("states", {}).get(state_name)
    if st is None:
        return None, None
    clip = st.get("clip", state_name)
    if isinstance(clip, str):
        clip = ctrl.get("clips", {})[clip]
    return clip, st


def pose_at(clip, t):
    """Per part path: position offset, rotation, scale, image (None = the rest image)."""
    pose = {}
    for tr in clip.get("transforms", []):
        d = pose.setdefault(tr.get("path", ""), {})
        if "position" in tr:
            d["position"] = sample_keys(tr["position"], t, [0, 0])
        if "rotation" in tr:
            d["rotation"] = sample_keys(tr["rotation"], t, 0)
        if "scale" in tr:
            d["scale"] = sample_keys(tr["scale"], t, [1, 1])
    for tr in clip.get("sprites", []):
        pose.setdefault(tr.get("path", ""), {})["image"] = sample_sprite(tr["keys"], t)
    return pose


# ---------------------------------------------------------------------------------------------
# Drawing
# ---------------------------------------------------------------------------------------------

def unit_svg(sheet, rig, parts_svg, pose, ox, oy, scale, show_fx=False, shadow=None, shadow_scale=1.0):
    """The unit's parts placed at sheet point (ox, oy) = its origin; scale = sheet px per source px."""
    out = []
    ppu = rig["pixelsPerUnit"]
    if shadow:
        vb, inner = shadow
        w, h = vb[2], vb[3]
        out.append(sheet.group("translate(%.2f %.2f) scale(%.4f) translate(%.2f %.2f)" % (
            ox, oy, scale * shadow_scale, -(vb[0] + w / 2), -(vb[1] + h / 2)), inner))
    root_pose = pose.get("", {})
    rp = root_pose.get("position", [0, 0])
    rs = root_pose.get("scale", [1, 1])
    for p in rig["parts"]:
        pp = pose.get(p["name"], {})
        name = pp.get("image", p["image"])          # a clip's sprite key, else the rest image
        if show_fx and not pose and p.get("strikeImage"):
            name = p["strikeImage"]
        if not name:
            continue                                # an empty image draws nothing
        vb, inner = parts_svg[name]
        jx = vb[0] + p["pivot"][0] * vb[2]
        jy = vb[1] + (1 - p["pivot"][1]) * vb[3]
        off = pp.get("position", [0, 0])
        rot = pp.get("rotation", 0)
        sc = pp.get("scale", [1, 1])
        wx = (p["position"][0] + off[0]) * rs[0] + rp[0]
        wy = (p["position"][1] + off[1]) * rs[1] + rp[1]
        out.append(sheet.group("translate(%.2f %.2f) scale(%.4f) rotate(%.3f) scale(%.4f %.4f) "
                               "translate(%.2f %.2f)" % (
                                   ox + wx * ppu * scale, oy - wy * ppu * scale, scale, -rot,
                                   sc[0] * rs[0], sc[1] * rs[1], -jx, -jy), inner))
    return "\n".join(out)


def image_at(sheet, vb, inner, cx, base, scale):
    """A picture with the middle of its bottom edge at sheet point (cx, base)."""
    return sheet.group("translate(%.2f %.2f) scale(%.4f) translate(%.2f %.2f)" % (
        cx, base, scale, -(vb[0] + vb[2] / 2), -(vb[1] + vb[3])), inner)


# ---------------------------------------------------------------------------------------------
# Reading a kind
# ---------------------------------------------------------------------------------------------

def part_images(rig, ctrl, sprites):
    """Every image the rig and its controller's sprite keys name -> (viewBox, inner SVG)."""
    parts_svg = {}
    for p in rig["parts"]:
        for key in ("image", "strikeImage"):
            if p.get(key):
                parts_svg[p[key]] = read_svg(os.path.join(sprites, p[key]))
    for c in (ctrl or {}).get("clips", {}).values():
        for tr in c.get("sprites", []):
            for k in tr["keys"]:
                if k["image"] and k["image"] not in parts_svg:
                    parts_svg[k["image"]] = read_svg(os.path.join(sprites, k["image"]))
    return parts_svg


def sample_poses(ctrl, n, fx):
    """(label, pose, show the strike parts): the rest pose, then n poses of each of the walk, run
    and attack clips (and the attack's first event, marked *)."""
    poses = [("rest", {}, fx)]
    if not ctrl:
        return poses
    for state in ("walk", "run", "attack"):
        clip, _st = find_clip(ctrl, state)
        if not clip:
            continue
        events = [e["time"] for e in clip.get("events", [])]
        times = [clip["length"] * i / n for i in range(n)]
        if state == "attack" and events:
            times = sorted(set([round(t, 3) for t in times] + [round(events[0], 3)]))
        for t in times:
            label = "%s %.2f%s" % (state, t, " *" if any(abs(t - e) < 1e-3 for e in events) else "")
            poses.append((label, pose_at(clip, t), False))
    return poses


def load_kind(assets, kind, n_poses, fx):
    sprites = os.path.join(assets, "sprites")
    rig = read_json(os.path.join(sprites, "units", kind, "rig.json"))
    cpath = os.path.join(assets, "anim", "units", kind + ".json")
    ctrl = read_json(cpath) if os.path.exists(cpath) else None
    return kind, rig, part_images(rig, ctrl, sprites), sample_poses(ctrl, n_poses, fx)


# ---------------------------------------------------------------------------------------------
# Layout
# ---------------------------------------------------------------------------------------------

def unit_rows(sheet, rows, big, shadow):
    """One row per kind: the rest pose at `big` sheet px per source px, then the sampled poses at
    the 720p size. Returns the y below the last row and the widest row's right end."""
    y = 20
    sheet_w = 0
    for kind, rig, parts_svg, poses in rows:
        h_units = max(rig["height"], 0.6)
        row_h = h_units * PPU * big + 60
        x = 20
        base = y + row_h - 30
        sheet.body.append('<text x="%d" y="%d" font-family="sans-serif" font-size="20" fill="#e8e8f0">%s  (%.2f u)</text>' % (
            x, y + 18, kind, rig["height"]))
        wide = {"wolf": 1.3, "gaint": 1.45}.get(kind, 1.0)
        shadow_scale = 2.0 if kind == "gaint" else 1.0
        for i, (label, pose, fx) in enumerate(poses):
            scale = big if i == 0 else SCREEN_SCALE
            cw = (0.75 * PPU * wide * scale) if i == 0 else (0.75 * SCREEN_PPU * wide)
            ox = x + cw / 2
            sheet.add(unit_svg(sheet, rig, parts_svg, pose, ox, base, scale, fx, shadow, shadow_scale))
            sheet.label(ox, base + 22, 13, "#c8c8d8", label, "middle")
            x += cw + 10
        sheet_w = max(sheet_w, x + 10)
        y += row_h + 16
    return y, sheet_w


def effect_groups(kinds, sprites, shadow):
    """(label, pictures): each kind's debris pieces, then the blood splats and the shadow."""
    groups = []
    for kind in kinds:
        path = os.path.join(sprites, "debris", kind, "pieces.json")
        if os.path.exists(path):
            groups.append((kind, [read_svg(os.path.join(sprites, p["image"])) for p in read_json(path)["pieces"]]))
    eff = []
    for n in range(1, 5):
        p = os.path.join(sprites, "effects", "blood%d.svg" % n)
        if os.path.exists(p):
            eff.append(read_svg(p))
    if shadow:
        eff.append(shadow)
    if eff:
        groups.append(("blood1..4, shadow", eff))
    return groups


def effect_rows(sheet, groups, y, sheet_w):
    """The groups at the 720p size, in rows as wide as the units' rows (at least 1400 px); returns
    the y below them and the sheet's width."""
    limit = max(sheet_w, 1400)
    x, row_top = 20, y
    row_h = 150
    sheet.body.append('<text x="20" y="%d" font-family="sans-serif" font-size="20" fill="#e8e8f0">debris (p1..p5) '
                      'and effects, 720p size</text>' % (y + 18))
    row_top += 30
    for label, imgs in groups:
        widths = [vb[2] * SCREEN_SCALE + 8 for vb, _ in imgs]
        gw = max(sum(widths), 120)
        if x + gw > limit:
            x, row_top = 20, row_top + row_h
        base = row_top + 100
        cx = x
        for (vb, inner), w in zip(imgs, widths):
            sheet.add(image_at(sheet, vb, inner, cx + w / 2, base, SCREEN_SCALE))
            cx += w
        sheet.label(x, base + 24, 13, "#c8c8d8", label)
        x += gw + 24
    return row_top + row_h, max(sheet_w, limit)


def write_sheet(sheet, w, h, out, keep_svg):
    """Writes the sheet as SVG next to `out` and rasterises it there."""
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h),
           '<rect width="100%" height="100%" fill="#5b6478"/>']
    svg += sheet.body
    svg.append("</svg>")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    svg_path = os.path.splitext(out)[0] + ".svg"
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write("\n".join(svg))
    try:
        subprocess.run(["rsvg-convert", "-o", out, svg_path], check=True)
    except FileNotFoundError:
        sys.exit("rsvg-convert not found: apt-get install librsvg2-bin")
    if not keep_svg:
        os.remove(svg_path)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("kinds", nargs="*")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "images", "units.png"))
    ap.add_argument("--assets", default=ASSETS)
    ap.add_argument("--poses", type=int, default=4, help="poses sampled from each clip")
    ap.add_argument("--fx", action="store_true", help="show the strike parts on the rest pose")
    ap.add_argument("--keep-svg", action="store_true")
    ap.add_argument("--no-debris", action="store_true", help="leave out the debris and effects rows")
    ap.add_argument("--scale", type=float, default=1.0, help="sheet pixels per source pixel for the rest pose")
    args = ap.parse_args(argv)
    kinds = args.kinds or ORDER
    sprites = os.path.join(args.assets, "sprites")
    shadow_path = os.path.join(sprites, "units", "shadow.svg")
    shadow = read_svg(shadow_path) if os.path.exists(shadow_path) else None

    sheet = Sheet()
    rows = [load_kind(args.assets, kind, args.poses, args.fx) for kind in kinds]
    y, sheet_w = unit_rows(sheet, rows, args.scale, shadow)
    if not args.no_debris:
        y, sheet_w = effect_rows(sheet, effect_groups(kinds, sprites, shadow), y, sheet_w)
    write_sheet(sheet, sheet_w, y + 10, args.out, args.keep_svg)
    print(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
