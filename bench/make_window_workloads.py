#!/usr/bin/env python3
"""Writes the four game folders of the window benchmark (bench/window_workloads.sh) into OUT.

Usage: bench/make_window_workloads.py OUT [DEMO_GAME]   (DEMO_GAME: the demo's folder, default game/)

OUT/w1 … OUT/w4 are game folders; OUT/data-w2, data-w3 hold the settings those runs start with.
Every picture is drawn here, so the measured screen can be checked against known colours:
- bg1 … bg200, 1280 × 720 RGB: a gradient with a marker square of colour (N, 48, 96) at
  x, y = 16..80, where nothing else is drawn;
- chara1 … chara5, 600 × 1000 RGBA: a figure with soft edges on a transparent surround; the top
  400 rows are empty, so that a figure standing on the stage's bottom edge never covers the marker.
The message window, its font and the layout are the demo's.

w1, w2 and w4 play the same 100,000-line script `main`. Line n (from 1) is, by n mod 5:
0 a sprite shown (slot (n / 5) mod 5 + 1), 1 a flag set for that slot, 2 an `if` on the flag,
3 a spoken line with a name, 4 the sprite hidden; every 500th line (n mod 500 = 1) is a `scene`
with the next of the 200 backgrounds instead of the flag. The `if` is true whether the flag
was set or not (line 2's flag line is the opening scene, and a start at a line rebuilds from its
scene, past the flag lines before it), and so opens no block of its own: the spoken line and the
hide after it run as they would inside one, and an `endif` would be a sixth kind of line. Line
50,003 (W4's save) is a spoken line of the scene of bg101.

w3's `main` is a still scene: bg7, the five figures side by side, and one spoken line of 84
letters, as long as the message window holds without shortening it (at 20 letters/s it is
revealed in 4.2 s, then waits with its click-wait mark).
"""
import json
import os
import shutil
import struct
import sys
import zlib

WIDTH, HEIGHT = 1280, 720
LINES = 100_000
SCENE_EVERY = 500
BACKGROUNDS = 200
SPRITE_W, SPRITE_H = 600, 1000
SPRITE_CLEAR_ROWS = 400
MARKER = (16, 80)  # the marker square's first and past-last pixel, across and down
NAMES = ["澪", "蓮", "灯", "颯太"]
STILL_BACKGROUND = 7
# Darker at the top, by row: one byte table a row.
SHADES = [bytes(min(255, int(v * (0.55 + 0.45 * y / HEIGHT))) for v in range(256)) for y in range(HEIGHT)]


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write_png(path, width, height, colour_type, rows):
    """rows: the raw scanlines, each without its filter byte."""
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def background_rows(n):
    # Colour varies across (a gradient in one row, made once) and down (a per-row table applied
    # to that row), so the picture is not one run of a colour and decodes like a real one.
    base = bytes(v for x in range(WIDTH) for v in (40 + x * 120 // WIDTH, 60 + (x * 7 + n * 13) % 90, 110 + x * 80 // WIDTH))
    marker = bytes((n, 48, 96)) * (MARKER[1] - MARKER[0])
    rows = []
    for y, table in enumerate(SHADES):
        row = base.translate(table)
        if MARKER[0] <= y < MARKER[1]:
            row = row[:MARKER[0] * 3] + marker + row[MARKER[1] * 3:]
        rows.append(row)
    return rows


def sprite_rows(k):
    colour = [(220, 120, 130), (120, 200, 150), (130, 150, 230), (230, 200, 110), (190, 130, 220)][k - 1]
    clear = bytes(4 * SPRITE_W)
    rows = []
    for y in range(SPRITE_H):
        if y < SPRITE_CLEAR_ROWS:
            rows.append(clear)
            continue
        # A head (a circle) over a body that widens downwards, both with a soft 8-pixel edge.
        cy = SPRITE_CLEAR_ROWS + 110
        if y < SPRITE_CLEAR_ROWS + 220:
            half = max(0.0, 100.0 ** 2 - (y - cy) ** 2) ** 0.5
        else:
            half = 140 + (y - SPRITE_CLEAR_ROWS - 220) * 0.35
        shade = 0.7 + 0.3 * (y - SPRITE_CLEAR_ROWS) / (SPRITE_H - SPRITE_CLEAR_ROWS)
        pixel = bytes(int(c * shade) for c in colour)
        row = bytearray(clear)
        centre = SPRITE_W // 2
        left, right = max(0, int(centre - half - 8)), min(SPRITE_W, int(centre + half + 8))
        for x in range(left, right):
            edge = half - abs(x + 0.5 - centre)
            alpha = 255 if edge >= 8 else max(0, int(255 * (edge + 8) / 16))
            row[4 * x:4 * x + 4] = pixel + bytes((alpha,))
        rows.append(bytes(row))
    return rows


def spoken(n):
    return f"【{NAMES[(n // 5) % len(NAMES)]}】：{n}行目の台詞。夕暮れの駅で、電車を待ちながら話している。"


def main_script():
    lines = []
    for n in range(1, LINES + 1):
        slot = (n // 5) % 5 + 1
        if n % SCENE_EVERY == 1:
            lines.append(f"scene bg{(n // SCENE_EVERY) % BACKGROUNDS + 1}")
            continue
        kind = n % 5
        if kind == 0:
            lines.append(f"bustshot{slot} chara{slot} X:{(slot - 3) * 240} TIME:200")
        elif kind == 1:
            lines.append(f"lflg[{slot}] = 1")
        elif kind == 2:
            lines.append(f"if lflg[{slot}] == 1 || lflg[{slot}] == 0")
        elif kind == 3:
            lines.append(spoken(n))
        else:
            lines.append(f"bustshot{slot} erase TIME:200")
    return "\n".join(lines) + "\n"


def still_script():
    text = "".join("夕暮れのホームに、上りの電車がゆっくりと滑り込んでくる。" for _ in range(3))
    lines = [f"scene bg{STILL_BACKGROUND}"]
    lines += [f".bustshot{k} chara{k} X:{(k - 3) * 240} TIME:0" for k in range(1, 6)]
    lines += [f"【澪】：{text}", "【澪】：おしまい。"]
    return "\n".join(lines) + "\n"


def game_folder(folder, demo, pictures, images, script, title):
    os.makedirs(f"{folder}/scripts")
    os.makedirs(f"{folder}/layouts")
    shutil.copy(f"{demo}/layouts/ADV.json", f"{folder}/layouts/ADV.json")
    shutil.copytree(f"{demo}/images/ui", f"{folder}/images/ui")
    os.makedirs(f"{folder}/images/bg")
    os.makedirs(f"{folder}/images/chara")
    for name in images:  # the pictures are drawn once and linked into every folder
        os.link(f"{pictures}/{name}", f"{folder}/images/{name}")
    with open(f"{folder}/scripts/main.txt", "w", encoding="utf-8") as out:
        out.write(script)
    files = {"main": ["Resources", "scripts/main"]}
    files.update({f"ui_{p[:-4]}": ["Resources", f"images/ui/{p[:-4]}"] for p in sorted(os.listdir(f"{demo}/images/ui"))})
    files.update({os.path.basename(name)[:-4]: ["Resources", f"images/{name[:-4]}"] for name in images})
    with open(f"{folder}/FileList.json", "w", encoding="utf-8") as out:
        json.dump(files, out, ensure_ascii=False, indent=0)
    game = {"id": f"advplay-bench-{os.path.basename(folder)}", "title": title, "initialScript": "main",
            "definitions": {"characterNameNumberList": NAMES, "characterVoiceName": ["^mio_", "^ren_", "^akari_", "^sota_"],
                            "characterFlagNumberList": [100, 101, 102, 103]}}
    with open(f"{folder}/game.json", "w", encoding="utf-8") as out:
        json.dump(game, out, ensure_ascii=False, indent=2)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[2])
    out = sys.argv[1]
    demo = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game")
    os.makedirs(out, exist_ok=True)
    for old in ("w1", "w2", "w3", "w4", "pictures", "data-w2", "data-w3"):
        shutil.rmtree(f"{out}/{old}", ignore_errors=True)
    pictures = f"{out}/pictures"
    os.makedirs(f"{pictures}/bg")
    os.makedirs(f"{pictures}/chara")
    for n in range(1, BACKGROUNDS + 1):
        write_png(f"{pictures}/bg/bg{n}.png", WIDTH, HEIGHT, 2, background_rows(n))
    for k in range(1, 6):
        write_png(f"{pictures}/chara/chara{k}.png", SPRITE_W, SPRITE_H, 6, sprite_rows(k))
    everything = [f"bg/bg{n}.png" for n in range(1, BACKGROUNDS + 1)] + [f"chara/chara{k}.png" for k in range(1, 6)]
    script = main_script()
    for w in ("w1", "w2", "w4"):
        game_folder(f"{out}/{w}", demo, pictures, everything, script, f"bench {w}")
    game_folder(f"{out}/w3", demo, pictures, [f"bg/bg{STILL_BACKGROUND}.png"] + [f"chara/chara{k}.png" for k in range(1, 6)],
                still_script(), "bench w3")
    for w, settings in (("w2", 'SkipType = "All"\n'), ("w3", "TextShowInterval = 0.05\n")):
        os.makedirs(f"{out}/data-{w}")
        with open(f"{out}/data-{w}/settings.txt", "w", encoding="utf-8") as file:
            file.write(settings)


if __name__ == "__main__":
    main()
