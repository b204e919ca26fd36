#!/usr/bin/env python3
"""Writes the battlefield of the "Game" scene as part files, from the art data.

Every unit template is built from its kind's rig (assets/sprites/units/<kind>/rig.json) and
controller (assets/anim/units/<kind>.json), the debris templates from the pieces lists
(assets/sprites/debris/<kind>/pieces.json), and the field's pieces, the effects and the projectiles
from the image data of tools/gen_art.py (the pivots, places and frames it draws them with, the same
numbers docs/art-field.md lists), so the templates stay in step with the art: change the art, run
this again, commit both.

    python3 tools/gen_scene_parts.py          # writes assets/scenes/parts/*.json and assets/anim/effects/*.json
    python3 tools/gen_scene_parts.py --check  # exits 1 when a written file would change (for CI)
    python3 tools/gen_scene_parts.py --list   # the include lines for assets/scenes/Game.json
    python3 tools/gen_scene_parts.py --out DIR --assets DIR   # another assets root to write into and read from

Standard library only. The output is deterministic.

Layout (world units): the lane runs at y = LANE; heroes appear at "GameMain" in front of the
house's door, zombies at "enemy" in the cave behind the gate, both up to 0.1 above or below the
lane. Templates are parked at x = -100, untagged, so no query of the field ever reaches them.
"""
import argparse
import json
import math
import os
import sys

import gen_art
from artlib import ASSETS, PPU, REF_H, REPO, SCREEN_PPU, add_root_options, read_json, read_text, write_text

# The assets root the rigs, controllers and pieces lists are read from; main() sets it from --assets.
SOURCE = ASSETS

LANE = -1.28          # the units' feet; the lane's ground collider top is at -1.45
PARK_X = -100.0       # where templates wait

# Sorting orders. Units sort themselves near 1000000 (lower on the screen in front), so everything
# that flies or bursts over them sits above that band; the field lies below it.
ORDER = {
    'bg': -30, 'enemy': -20, 'gate_ruin': -16, 'gate': -15, 'ground': -10,
    'splat': 0,                # blood and shadows (the units' code sets 0 as well)
    'house': 5, 'cover': 6,
    'projectile': 1000200,     # grenades, stones, air bombs in flight
    'debris': 1000250,         # unit pieces
    'effect': 1000300,         # blasts, dust, strikes on the ground, the ghost's puff
    'housefx': 1000300, 'housedebris': 1000350,
}

# Collision layers of the scene ("layers" in Game.json).
LAYERS = {'ground': 1, 'units': 2, 'projectiles': 4, 'debris': 8, 'strikes': 16, 'detect': 32}

# Unit kinds: behaviour class, collider (size, offset) and shadow scale. Colliders reach 0.15
# below the feet, so units up to 0.2 apart in height (the lane's spread) still meet each other's
# detection box, which is 0.2 high around the feet.
HEROES = [
    # template,  class,           collider size, offset
    ('blademan', 'BladeMan',      (0.24, 0.65), (0.0, 0.175)),
    ('pistolman', 'HeroPistolMan', (0.24, 0.65), (0.0, 0.175)),
    ('bombman', 'Bombman',        (0.24, 0.65), (0.0, 0.175)),
    ('gunman', 'Gunman',          (0.24, 0.65), (0.0, 0.175)),
    ('sawman', 'Sawman',          (0.26, 0.65), (0.0, 0.175)),
]
ZOMBIES = [
    # template, class,        collider size, offset,         shadow scale, template hp
    ('zombie1', 'zombieLv1',  (0.24, 0.65), (-0.04, 0.175), (1.0, 1.0), 60),
    ('faster', 'Faster',      (0.22, 0.65), (-0.04, 0.175), (1.0, 1.0), 150),
    ('wolf', 'JumpZombie',    (0.56, 0.55), (-0.04, 0.125), (1.6, 1.0), 100),
    ('thrower', 'Thrower',    (0.28, 0.62), (-0.02, 0.16), (1.1, 1.0), 120),
    ('ghost', 'Ghoster',      (0.26, 0.65), (-0.02, 0.175), (1.0, 1.0), 200),
    ('exploder', 'Exploder',  (0.28, 0.65), (0.0, 0.175), (1.0, 1.0), 1200),
    ('gaint', 'Gaint',        (0.5, 1.25), (-0.1, 0.475), (2.0, 1.0), 2000),
]

# Zombies carry their animator, sprite and blow relay on their own object, heroes on the child
# "body" (the units' code looks for them there).
ZOMBIE_ANIMATOR_ON_ROOT = True

# Debris: the cloned burst is the same for every kind of a side, so each side takes the pieces of
# its most common kind.
HERO_DEBRIS = 'blademan'
ZOMBIE_DEBRIS = 'zombie1'
PIECE_MASS = 1.5      # kg-like mass units: a push of 200..300 for one 0.02 s step throws a piece
                      # 0.4..0.8 units up
HOUSE_PIECE_MASS = 1.6
PIECE_ANGULAR_DAMPING = 6.0   # the pushes act at the world origin and spin pieces hard; this lets
                              # them tumble and settle within their two seconds

# A thrown grenade or stone is pushed with (100, 100 x distance) for one step; at this mass it
# lands about that distance away.
THROWN_MASS = 0.9


def rnd(v, n=4):
    r = round(v, n)
    return 0.0 if r == 0 else r


_ART = None


def art_data():
    """gen_art's data of the images of its field, effects and projectiles groups, by name ('field/gate',
    no extension): w_px, h_px, pivot, units and, for field pieces, place. The sprites, pivots and
    places of those come from here, so each number lives where the picture is drawn."""
    global _ART
    if _ART is None:
        _ART = gen_art.image_data(('field', 'effects', 'projectiles'))
    return _ART


def art(image):
    data = art_data()
    if image not in data:
        raise SystemExit('%s: gen_art draws no image "%s"' % (os.path.basename(__file__), image))
    return data[image]


def art_sprite(image, order, **extra):
    """A Sprite of one of gen_art's images ('field/gate.svg') with the pivot it is drawn with."""
    return sprite(image, art(image[:-len('.svg')])['pivot'], order, **extra)


def art_place(image):
    """The world point gen_art places a field piece's pivot at ('field/gate')."""
    return tuple(art(image)['place'])


def source_json(path):
    """A file under the --assets root, e.g. 'sprites/units/blademan/rig.json'."""
    return read_json(os.path.join(SOURCE, path))


def sprite(image, pivot=None, order=None, **extra):
    c = {'type': 'Sprite', 'image': image}
    if pivot is not None:
        c['pivot'] = [rnd(pivot[0]), rnd(pivot[1])]
    if order is not None:
        c['sortingOrder'] = order
    c.update(extra)
    return c


def box_collider(size, offset=(0, 0), category='units', mask=0, **extra):
    c = {'type': 'Collider', 'shape': 'box', 'size': [rnd(size[0]), rnd(size[1])]}
    if offset != (0, 0):
        c['offset'] = [rnd(offset[0]), rnd(offset[1])]
    c['category'] = category
    c['mask'] = mask
    c.update(extra)
    return c


def obj(name, position=None, components=None, children=None, **extra):
    o = {'name': name}
    o.update({k: v for k, v in extra.items() if k.startswith('_')})
    for k, v in extra.items():
        if not k.startswith('_'):
            o[k] = v
    if position is not None:
        o['position'] = [rnd(position[0]), rnd(position[1]), 0]
    if components:
        o['components'] = components
    if children:
        o['children'] = children
    return o


# ------------------------------------------------------------------------------------------------
# Units

def rig_parts(kind):
    """The rig's parts as child objects, in drawing order (docs/art.md, "Rig files")."""
    rig = source_json('sprites/units/%s/rig.json' % kind)
    out = []
    for p in rig['parts']:
        out.append(obj(p['name'], p['position'], [sprite(p['image'], p['pivot'])]))
    return out


def shadow(scale=(1.0, 1.0)):
    o = obj('shadow', (0, 0), [sprite('units/shadow.svg', (0.5, 0.5), ORDER['splat'])])
    if scale != (1.0, 1.0):
        o['scale'] = [scale[0], scale[1]]
    return o


def unit_body(collider_size, collider_offset):
    return [{'type': 'Body', 'bodyType': 'kinematic'},
            box_collider(collider_size, collider_offset, 'units', 0)]


def hero(template, cls, size, offset):
    body = obj('body', (0, 0), [
        sprite('', order=10),
        {'type': 'Animator', 'controller': 'units/%s.json' % template},
        {'type': 'attackDetecetor'},
    ], rig_parts(template))
    return obj(template, (PARK_X, LANE),
               [{'type': cls}] + unit_body(size, offset),
               [body, shadow()],
               _comment='Hero template "%s" (%s), built from its rig by tools/gen_scene_parts.py; '
                        'cloned by the battle controller and idle until told "startMove".' % (template, cls))


def zombie(template, cls, size, offset, shadow_scale, hp):
    behaviour = {'type': cls, 'hp': hp}
    if ZOMBIE_ANIMATOR_ON_ROOT:
        comps = [behaviour] + unit_body(size, offset) + [
            sprite('', order=10),
            {'type': 'Animator', 'controller': 'units/%s.json' % template},
            {'type': 'attackDetecetor'},
        ]
        children = rig_parts(template) + [shadow(shadow_scale)]
    else:
        comps = [behaviour] + unit_body(size, offset)
        children = [obj('body', (0, 0), [
            sprite('', order=10),
            {'type': 'Animator', 'controller': 'units/%s.json' % template},
            {'type': 'attackDetecetor'},
        ], rig_parts(template)), shadow(shadow_scale)]
    return obj(template, (PARK_X, LANE), comps, children,
               _comment='Zombie template "%s" (%s), built from its rig by tools/gen_scene_parts.py; '
                        'cloned by the wave generator and idle until told "startMove".' % (template, cls))


# ------------------------------------------------------------------------------------------------
# Debris

def piece_body(size, mass, order_key, image, pivot, position, name):
    w, h = size[0] * 0.85, size[1] * 0.85
    density = mass / (w * h)
    return obj(name, position, [
        sprite(image, pivot, ORDER[order_key]),
        {'type': 'Body', 'bodyType': 'kinematic', 'angularDamping': PIECE_ANGULAR_DAMPING, 'linearDamping': 0.2},
        box_collider((w, h), (0, 0), 'debris', 'ground', density=rnd(density, 2), friction=0.8, restitution=0.15),
    ])


def part_centre(rig, part_name):
    for p in rig['parts']:
        if p['name'] == part_name:
            w, h = p['sizePx'][0] / PPU, p['sizePx'][1] / PPU
            return (p['position'][0] + (0.5 - p['pivot'][0]) * w, p['position'][1] + (0.5 - p['pivot'][1]) * h)
    return (0.0, 0.25)


def unit_debris(name, cls, kind):
    pieces = source_json('sprites/debris/%s/pieces.json' % kind)
    rig = source_json('sprites/units/%s/rig.json' % kind)
    children = []
    for p in pieces['pieces']:
        children.append(piece_body(p['size'], PIECE_MASS, 'debris', p['image'], p['pivot'],
                                   part_centre(rig, p['from']), p['name']))
    return obj(name, (PARK_X, LANE), [{'type': cls}], children,
               _comment='Debris of a fallen %s, pieces of the "%s" art where they sat on the unit; kinematic '
                        'until "explode" makes them dynamic.' % ('hero' if cls == 'HeroPieces' else 'zombie', kind))


# Where gen_art's house pieces start, from the house's pivot (units), by image ('roof_l').
DEBRIS_AT = {name[len('house_debris_'):]: at for name, _w, _h, at, _draw in gen_art.HOUSE_DEBRIS}

# The house's pieces: image, start offset from the house's pivot, collider size in units (about the
# picture's size: the physics figure, kept apart from the drawing). Each picture once where gen_art
# draws it, then two more copies.
HOUSE_PIECES = [
    ('roof_l', DEBRIS_AT['roof_l'], (0.833, 0.5)),
    ('roof_r', DEBRIS_AT['roof_r'], (0.833, 0.5)),
    ('wall_stone', DEBRIS_AT['wall_stone'], (0.694, 0.472)),
    ('wall_timber', DEBRIS_AT['wall_timber'], (0.639, 0.472)),
    ('beam_a', DEBRIS_AT['beam_a'], (1.22, 0.133)),
    ('beam_b', DEBRIS_AT['beam_b'], (0.833, 0.122)),
    ('door', DEBRIS_AT['door'], (0.344, 0.556)),
    ('chimney', DEBRIS_AT['chimney'], (0.25, 0.417)),
    ('wall_stone', (0.40, 0.62), (0.694, 0.472)),   # the right wall's stones
    ('beam_b', (-0.45, 0.40), (0.833, 0.122)),      # a floor joist
]


def house_destroy():
    children = []
    for i, (image, at, size) in enumerate(HOUSE_PIECES):
        children.append(piece_body(size, HOUSE_PIECE_MASS, 'housedebris', 'field/house_debris_%s.svg' % image,
                                   art('field/house_debris_' + image)['pivot'], at, 'p%d' % (i + 1)))
    children.append(obj('burst', (0, 0), [
        art_sprite('effects/housedestroy_0.svg', ORDER['housefx']),
        {'type': 'Animator', 'controller': 'effects/housedestroy.json'}]))
    return obj('housedestroy', (PARK_X, art_place('field/basement')[1]), [{'type': 'houseCrisp', 'enabled': False}], children, active=False,
               _comment='The house coming apart: the house moves this to where it stood, detaches and activates it '
                        'and enables houseCrisp, which bursts the ten pieces; "burst" plays the collapse cloud '
                        'from its first activation.')


# ------------------------------------------------------------------------------------------------
# Effects and projectiles

# name: the frames' image stem (gen_art draws <stem>_0, <stem>_1, ...), clip length (s), the key
# time of each frame (s)
EFFECTS = {
    'explode': ('effects/explode', 1.2, [0, 0.08, 0.28, 0.55, 0.85]),
    'dust': ('effects/dust', 1.2, [0, 0.15, 0.45, 0.8]),
    'groundattack': ('effects/groundattack', 1.2, [0, 0.12, 0.4, 0.8]),
    'disappear': ('effects/disappear', 1.0, [0, 0.2, 0.45, 0.7]),
    'tankfire': ('projectiles/tankfire', 1.2, [0, 0.1, 0.3, 0.6, 0.9]),
    'housedestroy': ('effects/housedestroy', 2.0, [0, 0.12, 0.4, 0.9, 1.4]),
}


def frame_count(stem):
    """How many frames gen_art draws of an effect (<stem>_0, <stem>_1, ...)."""
    n = 0
    while '%s_%d' % (stem, n) in art_data():
        n += 1
    return n


def effect_controller(name):
    stem, length, times = EFFECTS[name]
    count = frame_count(stem)
    if count != len(times):
        raise SystemExit('%s: EFFECTS["%s"] has %d key times for the %d frames gen_art draws of %s'
                         % (os.path.basename(__file__), name, len(times), count, stem))
    return {
        '_': 'Written by tools/gen_scene_parts.py: the "%s" effect plays its frames once and holds the last.' % name,
        'start': 'play',
        'states': {'play': {'clip': 'play', 'loop': False}},
        'clips': {'play': {'length': length, 'sprites': [{'keys': [
            {'time': times[i], 'image': '%s_%d.svg' % (stem, i)} for i in range(count)]}]}},
    }


def effect(name, comment):
    stem, _length, _times = EFFECTS[name]
    return obj(name, (PARK_X, LANE), [
        art_sprite('%s_0.svg' % stem, ORDER['effect']),
        {'type': 'Animator', 'controller': 'effects/%s.json' % name}], _comment=comment)


def blood(k):
    return obj('blood%d' % k, (PARK_X, LANE - 0.1), [sprite('effects/blood%d.svg' % k, (0.5, 0.5), ORDER['splat'])],
               _comment='Blood splat %d (%s); clones lie under the units for five seconds.'
                        % (k, 'heroes' if k <= 2 else 'zombies'))


def thrown(name, cls, image, radius, comment):
    density = THROWN_MASS / (math.pi * radius * radius)
    return obj(name, (PARK_X, 0.0), [
        {'type': cls},
        {'type': 'Body', 'bodyType': 'kinematic', 'angularDamping': 1.0},
        {'type': 'Collider', 'shape': 'circle', 'radius': radius, 'category': 'projectiles', 'mask': 'ground',
         'density': rnd(density, 2), 'friction': 0.5, 'restitution': 0.1},
        art_sprite(image, ORDER['projectile'])], _comment=comment)


def air_bomb():
    size = (0.12, 0.38)
    return obj('airbomb', (PARK_X, 0.0), [
        {'type': 'airBomb'},
        {'type': 'Body', 'bodyType': 'kinematic', 'fixedRotation': True},
        box_collider(size, (0, 0), 'projectiles', 'ground', density=rnd(1.0 / (size[0] * size[1]), 2), friction=0.5),
        art_sprite('projectiles/airbomb.svg', ORDER['projectile'])],
        _comment='The plane\'s bomb: falls nose down and bursts on the ground into a "tankfire" column.')


def tank_fire():
    return obj('tankfire', (PARK_X, LANE), [
        {'type': 'TankFire'},
        art_sprite('projectiles/tankfire_0.svg', ORDER['effect']),
        {'type': 'Animator', 'controller': 'effects/tankfire.json'}],
        _comment='The blast column of the tank\'s shell and of the air bomb: hurts the zombies above its '
                 'point when a clone starts; the cloner removes it.')


# ------------------------------------------------------------------------------------------------
# The field

def field_bg():
    return obj('bg', art_place('field/bg'), [art_sprite('field/bg.svg', ORDER['bg'])],
               _comment='Sky, town and hills; 10 x 4.6 units. Views taller than it (the camera\'s fitWidth at 4:3 or '
                        '16:10) show the scene\'s background colour, the sky\'s top, above it and the soil below.')


def field_ground():
    # Colliders (tops): the lane at -1.45, the house's rise at -1.33 left of x -2.2 and two steps on
    # the slope between. They reach far past the picture so nothing thrown falls for ever.
    top_lane, top_rise = gen_art.FRONT_LANE, gen_art.FRONT_RISE
    base_y, depth = art_place('field/ground')[1], 2.0
    def slab(x0, x1, top):
        return box_collider((x1 - x0, top - (base_y - depth / 2)), ((x0 + x1) / 2, (top + base_y - depth / 2) / 2 - base_y),
                            'ground', ['projectiles', 'debris'], friction=0.8)
    return obj('ground', (0, base_y), [
        art_sprite('field/ground.svg', ORDER['ground']),
        slab(-2.2, 40.0, top_lane),
        slab(-40.0, -2.2, top_rise),
        slab(-2.2, -1.7, -1.365),
        slab(-1.7, -1.2, -1.42)],
        [obj('soil', (0, 0.05), [art_sprite('field/soil.svg', ORDER['ground'] - 1, size=[12.0, 4.0])],
             _comment='more earth under the picture, for views taller than the art')],
        _comment='The ground: projectiles burst and debris lands on its colliders (layer "ground"), whose tops '
                 'follow the picture\'s front edge.')


def field_enemy():
    x, y = art_place('field/enemy')
    return obj('enemy', (x, LANE), [
        {'type': 'LevelGenerator', 'enabled': False, 'gate': 'gate', 'enemyhppbr': 'enemyhppbr'}],
        children=[obj('cave', (0, y - LANE), [art_sprite('field/enemy.svg', ORDER['enemy'])])],
        _comment='The enemy\'s base: zombies come out here (on the lane) and heroes past its x leave the field. '
                 'The wave generator waits disabled until the start menu (or the test mode) enables it.')


GATE_HP = [230, 1000, 1500, 2000, 5000, 8000]
TEST_GATE_HP = 5000   # the gate in test mode (no level sets it): as strong as the house


def field_gate():
    return obj('gate', art_place('field/gate'), [
        {'type': 'Gate', 'gate_hp': GATE_HP, 'hp': TEST_GATE_HP},
        box_collider((0.8, 1.7), (0, 0.62), 'units', 0),
        art_sprite('field/gate.svg', ORDER['gate'])],
        tag='enemy',
        _comment='The enemy gate: a unit that never moves; heroes attack it, and its fall wins the battle. '
                 'gate_hp is its full hit points per campaign level 0..5; hp is what test mode starts it with.')


def field_gate_ruin():
    return obj('gateruin', art_place('field/gate_broken'), [art_sprite('field/gate_broken.svg', ORDER['gate_ruin'])],
               _comment='The smashed gate, hidden behind the standing one until that falls.')


def field_basement():
    house = obj('basement', art_place('field/basement'), [
        art_sprite('field/basement.svg', ORDER['house']),
        {'type': 'Basement'},
        # The wall zombies walk up to (x -2.36..-2.2, from the lane's front edge to the eaves): thin,
        # so a stone bursting in front of the house finds "houseDetect" alone and hurts it once.
        box_collider((0.16, 1.75), (0.72, 0.485), 'units', 0)],
        [obj('cover', (0, 0), [art_sprite('field/cover.svg', ORDER['cover'])]),
         # Stones land on the ground in front of the house; this catches them there. Its own place is
         # up by the roof, farther from the lane than the house, so a zombie's look always takes the
         # house itself (which answers "hurt") as the nearer "Player".
         obj('houseDetect', (-0.4, 1.3), [box_collider((1.15, 0.55), (0.375, -1.415), 'detect', 0, trigger=True)],
             tag='Player')],
        tag='Player',
        _comment='The player\'s house: 5000 hit points, falls at 1; zombies find it by its tag and collider.')
    return house


def field_gamemain():
    return obj('GameMain', (-2.62, LANE), [
        {'type': 'TestGenerator', 'isTesting': False, 'panelTip': 'PanelTip'}],
        _comment='The battle controller; heroes appear here, in front of the house\'s door. isTesting turns the '
                 'self-running test mode on (the app does so with --test-mode).')


def ui_bar(container, fill_name, frame, fill_image, label_name, label_text, side, world_y, fill_components, comment):
    """A hit-point bar over a base, on the 1280 x 720 canvas, held to the screen's edge on that base's
    side. At 16:9 and camera size 2.0 (180 reference pixels per unit, the world origin at the canvas
    centre) the bar's middle then stands over the base (x -3.0 or 3.0 is 100 px from the edge); on
    narrower screens, where the bases reach past the edges, it stays in view, and on wider ones it
    keeps to the corner above them."""
    py = rnd(REF_H / 2 - world_y * SCREEN_PPU, 1)
    anchor = [0, 0] if side == 'left' else [1, 0]
    pivot = [0, 0.5] if side == 'left' else [1, 0.5]
    px = 4 if side == 'left' else -4
    return obj(container, components=[
        {'type': 'UiRect', 'anchor': anchor, 'pivot': pivot, 'position': [px, py], 'size': [200, 28]},
        {'type': 'UiImage', 'image': frame}],
        children=[
            obj(fill_name, components=[
                {'type': 'UiRect', 'anchor': [0, 0.5], 'pivot': [0, 0.5], 'position': [6, 0], 'size': [188, 16]},
                {'type': 'UiImage', 'image': fill_image, 'fillMethod': 'horizontal', 'fillOrigin': 'left'}]
                + fill_components),
            obj(label_name, components=[
                {'type': 'UiRect', 'anchor': [0.5, 0], 'pivot': [0.5, 1], 'position': [0, -1], 'size': [200, 26]},
                {'type': 'UiText', 'text': label_text, 'size': 19, 'bold': True, 'color': '#f3f1ea',
                 'align': 'centre', 'verticalAlign': 'bottom'}])],
        _comment=comment)


# The world height each hit-point bar's middle stands at (at 16:9 and camera size 2.0): over the
# house's roof and over the gate.
HOUSE_BAR_Y, GATE_BAR_Y = 0.78, 0.86


def field_househp():
    return ui_bar('househp', 'househppbr', 'field/househp_frame.svg', 'field/househp_fill.svg', 'Text', 'Base',
                  'left', HOUSE_BAR_Y, [],
                  'The house\'s hit points: the frame, the fill "househppbr" and the label "Text" ("Base").')


def field_enemyhp():
    return ui_bar('enemyhp', 'enemyhppbr', 'field/enemyhpbar_frame.svg', 'field/enemyhpbar_fill.svg', 'txtenemy',
                  'Enemy', 'right', GATE_BAR_Y,
                  [{'type': 'EnemyHpBar', 'gate': 'gate', 'txtenemy': 'enemyhp/txtenemy', 'OriginHP': TEST_GATE_HP,
                    'HP': TEST_GATE_HP}],
                  ('The gate\'s hit points: the frame, the fill "enemyhppbr" (EnemyHpBar, which ends the battle '
                   'when the gate falls) and the label "txtenemy". The campaign levels set OriginHP; test mode '
                   'keeps the value here, the gate\'s test-mode hit points.'))


# ------------------------------------------------------------------------------------------------

def parts():
    """(file name, object) in the order Game.json includes them.

    Order matters: the units' code finds its templates by name ("stone", "bomb", "explode", ...)
    as the first such object in scene order, and the stone thrower's rig has a part named "stone"
    too. So the projectile, effect and debris templates come before the unit templates."""
    out = [
        ('bg', field_bg()),
        ('enemy', field_enemy()),
        ('gateruin', field_gate_ruin()),
        ('gate', field_gate()),
        ('ground', field_ground()),
        ('basement', field_basement()),
        ('GameMain', field_gamemain()),
        ('bomb', thrown('bomb', 'grenade', 'projectiles/bomb.svg', 0.075,
                        'The bomb thrower\'s grenade: thrown by physics, bursts on the ground.')),
        ('stone', thrown('stone', 'stone_W', 'projectiles/stone.svg', 0.065,
                         'The stone thrower\'s stone: thrown by physics, bursts on the ground.')),
        ('airbomb', air_bomb()),
        ('tankfire', tank_fire()),
        ('explode', effect('explode', 'The grenade\'s blast, cloned where it lands; removed after 1.2 s.')),
        ('dust', effect('dust', 'The stone\'s dust puff, cloned where it lands; removed after 1.2 s.')),
        ('groundattack', effect('groundattack', 'The giant\'s club striking the ground; removed after 1.2 s.')),
        ('disappear', effect('disappear', 'The ghost\'s vanishing puff; removed after 1 s.')),
    ]
    out += [('blood%d' % k, blood(k)) for k in (1, 2, 3, 4)]
    out += [
        ('heropieces', unit_debris('heropieces', 'HeroPieces', HERO_DEBRIS)),
        ('zombiepieces', unit_debris('zombiepieces', 'Zombiepieces', ZOMBIE_DEBRIS)),
        ('housedestroy', house_destroy()),
    ]
    for t, cls, size, off in HEROES:
        out.append((t, hero(t, cls, size, off)))
    for t, cls, size, off, sh, hp in ZOMBIES:
        out.append((t, zombie(t, cls, size, off, sh, hp)))
    out += [
        ('househp', field_househp()),
        ('enemyhp', field_enemyhp()),
    ]
    return out


def dumps(value, indent=0):
    """JSON with objects and lists of objects spread over lines, short lists of numbers inline."""
    pad = '  ' * indent
    if isinstance(value, dict):
        if not value:
            return '{}'
        simple = all(not isinstance(v, (dict, list)) or (isinstance(v, list) and all(
            not isinstance(e, (dict, list)) for e in v)) for v in value.values())
        line = '{' + ', '.join('%s: %s' % (json.dumps(k), json.dumps(v)) for k, v in value.items()) + '}'
        if simple and len(line) + len(pad) <= 110:
            return line
        items = ['%s  %s: %s' % (pad, json.dumps(k), dumps(v, indent + 1)) for k, v in value.items()]
        return '{\n' + ',\n'.join(items) + '\n' + pad + '}'
    if isinstance(value, list):
        if all(not isinstance(e, (dict, list)) for e in value):
            return json.dumps(value)
        items = ['%s  %s' % (pad, dumps(e, indent + 1)) for e in value]
        return '[\n' + ',\n'.join(items) + '\n' + pad + ']'
    return json.dumps(value)


def check_names(all_parts):
    """Code finds templates by name as the first such object in scene order: a unit part sharing
    a template's name must come after that template."""
    seen = set()
    for _file, o in all_parts:
        def walk(node, top):
            if not top and node['name'] not in seen and any(node['name'] == q['name'] for _f, q in all_parts):
                raise SystemExit('part "%s" of "%s" would hide the template of that name' % (node['name'], o['name']))
            for c in node.get('children', []):
                walk(c, False)
        seen.add(o['name'])
        walk(o, True)


def outputs(out):
    """Every file this writes, path under the assets root `out` -> text."""
    all_parts = parts()
    check_names(all_parts)
    files = {}
    for name, o in all_parts:
        files[os.path.join(out, 'scenes', 'parts', name + '.json')] = dumps(o) + '\n'
    for name in EFFECTS:
        files[os.path.join(out, 'anim', 'effects', name + '.json')] = dumps(effect_controller(name)) + '\n'
    return files


def main():
    global SOURCE
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('--check', action='store_true', help='exit 1 when a file would change')
    ap.add_argument('--list', action='store_true', help='print the include lines for Game.json')
    add_root_options(ap, reads='the rigs, controllers and pieces lists')
    args = ap.parse_args()
    SOURCE = args.assets
    if args.list:
        for name, _ in parts():
            print('    {"include": "parts/%s.json"},' % name)
        return 0
    changed = []
    for path, text in outputs(args.out).items():
        old = read_text(path) if os.path.exists(path) else None
        if old == text:
            continue
        inside = os.path.commonpath([os.path.abspath(path), REPO]) == REPO
        changed.append(os.path.relpath(path, REPO) if inside else path)
        if not args.check:
            write_text(path, text)
    for c in changed:
        print(('stale: ' if args.check else 'wrote: ') + c)
    return 1 if args.check and changed else 0


if __name__ == '__main__':
    sys.exit(main())
