#!/usr/bin/env python3
"""Shows the demo's pictures in the running game, to look at after changing the generator: a
scratch copy of game/ gets a script that puts each background on the stage under a line of
text, then the four characters side by side in each expression, then a choice; a headless run
takes a screenshot of each step into OUT_DIR (preview_NN.png).

    /usr/bin/python3 tools/preview_demo_art.py [--advplay build/advplay] OUT_DIR
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STEP = 150  # frames per step: enough for the line to be revealed and the mark to show

BACKGROUNDS = [
    ("bg_station_dusk", "mio", "normal", "closed", "【澪】：……遅いよ。<cff6080>三十分</c>も改札の前で待ってたんだから。"),
    ("bg_street_night", "ren", "smile", "smile", "【蓮】：商店街の灯りだけが、やけに明るく見えるな。"),
    ("bg_classroom_day", "akari", "surprised", "open", "【灯】：えっ、もう<c80d0ff>放課後</c>なの！？"),
    ("bg_rooftop_sunset", "sota", "smile", "smile", "【颯太】：ここの夕焼けは、いつ見ても悪くないな。"),
    ("bg_riverbank_spring", "akari", "smile", "smile", "【灯】：桜、今年もちゃんと咲いたね。"),
    ("bg_room_night", "mio", "sad", "closed", "【澪】：……明日になったら、もう会えないのかな。"),
    ("bg_black_stars", None, None, None, "第二話　約束"),
    ("cg_promise", None, None, None, "――あの日、桜の下で交わした約束を、僕はまだ覚えている。"),
]
EXPRESSIONS = [("normal", "closed"), ("smile", "smile"), ("surprised", "open"), ("sad", "closed"), ("angry", "open")]
CAST = [("mio", "澪"), ("ren", "蓮"), ("akari", "灯"), ("sota", "颯太")]


def sprite(id_, expression, mouth):
    return f"chara_{id_}_body+chara_{id_}_face_{expression}+chara_{id_}_mouth_{mouth}"


def script():
    lines = []
    for bg, who, expression, mouth, text in BACKGROUNDS:
        lines.append(f"scene FILE:{bg} TIME:0")
        if who:
            lines.append(f"bustshot1 {sprite(who, expression, mouth)} X:0 TIME:0")
        lines.append(text)
    for expression, mouth in EXPRESSIONS:
        lines.append("scene FILE:bg_classroom_day TIME:0")
        for slot, ((id_, _), x) in enumerate(zip(CAST, (-480, -160, 160, 480))):
            lines.append(f".bustshot{slot + 1} {sprite(id_, expression, mouth)} X:{x} TIME:0")
        lines.append("execute")
        lines.append(f"【{CAST[0][1]}】：{expression}")
    lines.append("scene FILE:bg_station_dusk TIME:0")
    lines.append("select 一緒に帰る もう一度聞く 黙って手を振る")
    return "\n".join(lines) + "\n", len(BACKGROUNDS) + len(EXPRESSIONS) + 1


def main():
    parser = argparse.ArgumentParser(description="Screenshots of the demo's pictures in the game.")
    parser.add_argument("out", help="folder for the screenshots")
    parser.add_argument("--advplay", default=os.path.join(ROOT, "build", "advplay"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        game = os.path.join(scratch, "game")
        shutil.copytree(os.path.join(ROOT, "game"), game)
        text, steps = script()
        with open(os.path.join(game, "scripts", "preview.txt"), "w", encoding="utf-8") as out:
            out.write(text)
        table_path = os.path.join(game, "FileList.json")
        with open(table_path, encoding="utf-8") as f:
            table = json.load(f)
        table["preview"] = ["Resources", "scripts/preview"]
        with open(table_path, "w", encoding="utf-8") as f:
            json.dump(table, f, ensure_ascii=False)
        taps = os.path.join(scratch, "taps.txt")
        with open(taps, "w") as f:
            f.writelines(f"{k * STEP + 60} tap 640 300\n" for k in range(1, steps))
            f.write(f"{(steps - 1) * STEP + 100} key Down\n")  # light the first answer
        command = [args.advplay, "--headless", "--game", game, "--script", "preview", "--input", taps,
                   "--frames", str(steps * STEP + 50), "--data-dir", os.path.join(scratch, "data")]
        for k in range(steps):  # each step just before the tap that ends it
            command += ["--screenshot", f"{(k + 1) * STEP + 45}:{os.path.join(args.out, 'preview_%02d.png' % k)}"]
        sys.exit(subprocess.run(command).returncode)


if __name__ == "__main__":
    main()
