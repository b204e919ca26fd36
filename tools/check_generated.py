#!/usr/bin/env python3
"""Regenerates every generated asset into a temporary folder and compares it with the checkout.

    python3 tools/check_generated.py             # exit 0 when every file matches, 1 otherwise
    python3 tools/check_generated.py --keep DIR  # regenerate into DIR and leave it there

The generators run as they would by hand, each with --out (and --assets) pointed at the temporary
root, so the chain is checked from scratch: the unit rigs first, then the art that draws units into
its pictures and the scene parts built from the rigs; the sound clips run alongside, one process
per clip. Every file a generator writes must exist under assets/ with the same bytes; each one that
is missing or differs is listed. The image table in docs/art-field.md, which gen_art.py keeps, is
compared too. Files under assets/ that no generator writes (hand-made scenes, panels, demo art) are
not looked at.

Fix a difference by changing the generator and rerunning it (commit both), not by editing the file.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from artlib import ASSETS, REPO, read_text  # noqa: E402
import gen_sounds  # noqa: E402

ART_DOC = os.path.join(REPO, 'docs', 'art-field.md')
TABLE_BEGIN, TABLE_END = '<!-- image-table:begin -->', '<!-- image-table:end -->'


def run(script, *args):
    """Runs one generator; returns its stdout, or raises with its stderr."""
    cmd = [sys.executable, os.path.join(HERE, script)] + list(args)
    p = subprocess.run(cmd, capture_output=True, text=True)
    if p.returncode != 0:
        raise RuntimeError('%s failed (exit %d):\n%s' % (' '.join(cmd[1:]), p.returncode, p.stderr.strip()))
    return p.stdout


def art_chain(root):
    """The generators that read each other's files, in order; returns gen_art's image table."""
    run('gen_units.py', '--out', root)
    run('gen_art.py', '--out', root, '--assets', root)
    run('gen_scene_parts.py', '--out', root, '--assets', root)
    return run('gen_art.py', '--table', '--assets', root)


def regenerate(root, jobs):
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        chain = pool.submit(art_chain, root)
        clips = [pool.submit(run, 'gen_sounds.py', name, '--out', root) for name in gen_sounds.ALL_NAMES]
        for c in clips:
            c.result()
        return chain.result()


def compare_tree(root, committed):
    """The files under root that are missing from, or differ from, the same paths under committed:
    a sorted list of (what, path relative to root)."""
    found = []
    for folder, _dirs, files in os.walk(root):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), root)
            theirs = os.path.join(committed, rel)
            if not os.path.isfile(theirs):
                found.append(('missing', rel))
                continue
            with open(os.path.join(root, rel), 'rb') as a, open(theirs, 'rb') as b:
                if a.read() != b.read():
                    found.append(('differs', rel))
    return sorted(found, key=lambda w: w[1])


def doc_table(path):
    """The text between the image-table markers of the doc, or None when they are missing."""
    text = read_text(path)
    if TABLE_BEGIN not in text or TABLE_END not in text.split(TABLE_BEGIN, 1)[1]:
        return None
    return text.split(TABLE_BEGIN, 1)[1].split(TABLE_END, 1)[0].strip('\n')


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--keep', metavar='DIR',
                    help='regenerate into DIR and leave it there (start from an empty DIR: old files in it are compared too)')
    ap.add_argument('--jobs', type=int, default=os.cpu_count() or 1, help='processes at once')
    args = ap.parse_args(argv)
    if args.jobs < 1:
        ap.error('--jobs must be at least 1, not %d' % args.jobs)
    with tempfile.TemporaryDirectory(prefix='gb-generated-') as tmp:
        root = os.path.abspath(args.keep) if args.keep else tmp
        try:
            table = regenerate(root, args.jobs)
        except RuntimeError as e:
            print('check_generated: %s' % e, file=sys.stderr)
            return 1
        found = [(what, os.path.join('assets', rel)) for what, rel in compare_tree(root, ASSETS)]
        count = sum(len(files) for _d, _s, files in os.walk(root))
    doc = doc_table(ART_DOC)
    if doc is None:
        found.append(('no image table in', os.path.relpath(ART_DOC, REPO)))
    elif doc != table.strip('\n'):
        found.append(('differs', os.path.relpath(ART_DOC, REPO) + ' (image table; gen_art.py --update-doc)'))
    for what, path in found:
        print('%s: %s' % (what, path))
    if found:
        print('check_generated: %d of the generated files do not match the checkout; rerun the generator '
              'and commit its output' % len(found), file=sys.stderr)
        return 1
    print('check_generated: all %d generated files match the checkout' % count)
    return 0


if __name__ == '__main__':
    sys.exit(main())
