#!/usr/bin/env python3
"""Draws every picture of the demo game into game/images/: seven backgrounds and the event CG,
four characters as body, expression and mouth layers, six transition masks, the sparkle and
petal animations (and the frame folder's timing file), the letter, the message window's pieces
and those of the splash, the title screen, the dialog and the in-game menu (tools/demo_art/catalog.py lists them with their file-table names). The pictures are
painted with numpy from shapes, gradients and seeded noise, so running it again writes the same
bytes.

    sudo apt-get install python3-numpy python3-fonttools fonts-ipafont-gothic fonts-ipafont-mincho
    /usr/bin/python3 tools/make_demo_art.py [--out IMAGES_DIR] [--jobs N] [PICTURE ...]

PICTURE is a file-table name (bg_station_dusk) or a path under images/ (bg/station_dusk), to
redraw only those. All of them take about a minute with the default jobs.
"""
import argparse
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from demo_art.catalog import PICTURES, TEXTS  # noqa: E402
from demo_art.png import write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUT = os.path.join(ROOT, "game", "images")


def draw(job):
    out, path, index = job
    layer = PICTURES[index][2]()
    target = os.path.join(out, path + ".png")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    write_png(target, layer.pixels())
    return target


def write_texts(out):
    for path, text in TEXTS:
        target = os.path.join(out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(text())
        print(target)


def main():
    parser = argparse.ArgumentParser(description="Draws the demo game's pictures.")
    parser.add_argument("--out", default=DEFAULT_OUT, help="the images folder to write into (default: game/images)")
    parser.add_argument("pictures", nargs="*", help="only these (file-table names or paths under images/)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, help="pictures drawn at once")
    args = parser.parse_args()
    wanted = set(args.pictures)
    jobs = [(args.out, path, i) for i, (name, path, _) in enumerate(PICTURES) if not wanted or name in wanted or path in wanted]
    unknown = wanted - {name for name, _, _ in PICTURES} - {path for _, path, _ in PICTURES}
    if unknown:
        parser.error("no picture is called " + ", ".join(sorted(unknown)))
    # The slow ones first, so the pool stays busy to the end.
    jobs.sort(key=lambda job: not job[1].startswith(("bg/", "cg/", "characters/")))
    with multiprocessing.Pool(max(1, args.jobs)) as pool:
        for target in sorted(pool.imap_unordered(draw, jobs)):
            print(target)
    if not wanted:
        write_texts(args.out)


if __name__ == "__main__":
    main()
