#!/usr/bin/env python3
"""Composes the unit rigs into a contact sheet PNG, from the files the game reads.

For each kind it reads assets/sprites/units/<kind>/rig.json, the part images it names and, when present,
the controller assets/anim/units/<kind>.json, and draws the rest pose and a few poses sampled from the
walk (or run) and attack clips, once at the source size and once at the size a unit shows at on a
720p screen. The sheet is an SVG that nests the part images unchanged; rsvg-convert (librsvg2-bin)
turns it into the PNG.

    python3 tools/preview_units.py                      # all kinds -> docs/images/units.png
    python3 tools/preview_units.py blademan --out /tmp/b.png --poses 8
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")
ORDER = ["blademan", "pistolman", "bombman", "gunman", "sawman",
         "zombie1", "faster", "wolf", "thrower", "ghost", "exploder", "gaint"]


def read_svg(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = re.search(r'<svg[^>]*viewBox="([-\d. ]+)"[^>]*>', text)
    vb = [float(v) for v in m.group(1).split()]
    inner = text[m.end():text.rindex("</svg>")]
    return vb, inner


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

def unit_svg(rig, parts_svg, pose, ox, oy, scale, prefix, show_fx=False, shadow=None):
    """The unit's parts placed at screen point (ox, oy) = its origin; scale = sheet px per source px."""
    out = []
    ppu = rig["pixelsPerUnit"]
    if shadow:
        vb, inner = shadow
        w, h = vb[2], vb[3]
        k = rig.get("_shadowScale", 1.0)
        out.append('<g transform="translate(%.2f %.2f) scale(%.4f) translate(%.2f %.2f)">%s</g>' % (
            ox, oy, scale * k, -(vb[0] + w / 2), -(vb[1] + h / 2), inner))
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
        out.append('<g transform="translate(%.2f %.2f) scale(%.4f) rotate(%.3f) scale(%.4f %.4f) '
                   'translate(%.2f %.2f)">%s</g>' % (
                       ox + wx * ppu * scale, oy - wy * ppu * scale, scale, -rot,
                       sc[0] * rs[0], sc[1] * rs[1], -jx, -jy, inner))
    return "\n".join(out)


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

    rows = []
    for kind in kinds:
        with open(os.path.join(sprites, "units", kind, "rig.json"), encoding="utf-8") as f:
            rig = json.load(f)
        parts_svg = {}
        for p in rig["parts"]:
            for key in ("image", "strikeImage"):
                if p.get(key):
                    parts_svg[p[key]] = read_svg(os.path.join(sprites, p[key]))
        ctrl = None
        cpath = os.path.join(args.assets, "anim", "units", kind + ".json")
        if os.path.exists(cpath):
            with open(cpath, encoding="utf-8") as f:
                ctrl = json.load(f)
            for c in ctrl.get("clips", {}).values():
                for tr in c.get("sprites", []):
                    for k in tr["keys"]:
                        if k["image"] and k["image"] not in parts_svg:
                            parts_svg[k["image"]] = read_svg(os.path.join(sprites, k["image"]))
        poses = [("rest", {}, args.fx)]
        if ctrl:
            for state in ("walk", "run", "attack"):
                clip, st = find_clip(ctrl, state)
                if not clip:
                    continue
                n = args.poses
                events = [e["time"] for e in clip.get("events", [])]
                times = [clip["length"] * i / n for i in range(n)]
                if state == "attack" and events:
                    times = sorted(set([round(t, 3) for t in times] + [round(events[0], 3)]))
                for t in times:
                    label = "%s %.2f%s" % (state, t, " *" if any(abs(t - e) < 1e-3 for e in events) else "")
                    poses.append((label, pose_at(clip, t), False))
        rows.append((kind, rig, parts_svg, poses))

    # layout: per kind one row; big poses at 0.5 (180 px per unit, the 720p size) and the rest pose at 1.0
    big = args.scale
    body = []
    y = 20
    sheet_w = 0
    for kind, rig, parts_svg, poses in rows:
        h_units = max(rig["height"], 0.6)
        row_h = h_units * 360 * big + 60
        x = 20
        base = y + row_h - 30
        body.append('<text x="%d" y="%d" font-family="sans-serif" font-size="20" fill="#e8e8f0">%s  (%.2f u)</text>' % (
            x, y + 18, kind, rig["height"]))
        wide = {"wolf": 1.3, "gaint": 1.45}.get(kind, 1.0)
        if kind == "gaint":
            rig["_shadowScale"] = 2.0
        for i, (label, pose, fx) in enumerate(poses):
            scale = big if i == 0 else 0.5
            cw = (0.75 * 360 * wide * scale) if i == 0 else (0.75 * 180 * wide)
            ox = x + cw / 2
            body.append(unit_svg(rig, parts_svg, pose, ox, base, scale, kind, fx, shadow))
            body.append('<text x="%.0f" y="%.0f" font-family="sans-serif" font-size="13" fill="#c8c8d8" '
                        'text-anchor="middle">%s</text>' % (ox, base + 22, label))
            x += cw + 10
        sheet_w = max(sheet_w, x + 10)
        y += row_h + 16
    # debris pieces of each kind, then the blood splats and the shadow, at the 720p size
    def image_at(vb, inner, cx, base, scale):
        return '<g transform="translate(%.2f %.2f) scale(%.4f) translate(%.2f %.2f)">%s</g>' % (
            cx, base, scale, -(vb[0] + vb[2] / 2), -(vb[1] + vb[3]), inner)
    if not args.no_debris:
        limit = max(sheet_w, 1400)
        x, row_top = 20, y
        row_h = 150
        body.append('<text x="20" y="%d" font-family="sans-serif" font-size="20" fill="#e8e8f0">debris (p1..p5) '
                    'and effects, 720p size</text>' % (y + 18))
        row_top += 30
        groups = []
        for kind in kinds:
            path = os.path.join(sprites, "debris", kind, "pieces.json")
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    groups.append((kind, [read_svg(os.path.join(sprites, p["image"])) for p in json.load(f)["pieces"]]))
        eff = []
        for n in range(1, 5):
            p = os.path.join(sprites, "effects", "blood%d.svg" % n)
            if os.path.exists(p):
                eff.append(read_svg(p))
        if shadow:
            eff.append(shadow)
        if eff:
            groups.append(("blood1..4, shadow", eff))
        for label, imgs in groups:
            widths = [vb[2] * 0.5 + 8 for vb, _ in imgs]
            gw = max(sum(widths), 120)
            if x + gw > limit:
                x, row_top = 20, row_top + row_h
            base = row_top + 100
            cx = x
            for (vb, inner), w in zip(imgs, widths):
                body.append(image_at(vb, inner, cx + w / 2, base, 0.5))
                cx += w
            body.append('<text x="%.0f" y="%.0f" font-family="sans-serif" font-size="13" fill="#c8c8d8">%s</text>' % (
                x, base + 24, label))
            x += gw + 24
        y = row_top + row_h
        sheet_w = max(sheet_w, limit)
    sheet_h = y + 10
    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (
        sheet_w, sheet_h, sheet_w, sheet_h),
        '<rect width="100%" height="100%" fill="#5b6478"/>']
    svg += body
    svg.append("</svg>")
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    svg_path = os.path.splitext(args.out)[0] + ".svg"
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write("\n".join(svg))
    try:
        subprocess.run(["rsvg-convert", "-o", args.out, svg_path], check=True)
    except FileNotFoundError:
        sys.exit("rsvg-convert not found: apt-get install librsvg2-bin")
    if not args.keep_svg:
        os.remove(svg_path)
    print(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
