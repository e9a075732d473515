#!/usr/bin/env python3
"""Writes the UI test screen (layouts/UiTest.json) and its frame picture (images/ui_test_frame.png).

The folder this script sits in works as a small game folder: a screen manager reading
layouts/NAME.json from here loads the test screen, and a texture provider reading images/NAME.png
finds its one picture. Run it again after changing the layout below.
"""
import json
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def box(name, x, y, w, h, components=(), children=(), **extra):
    """A node placed by its top-left corner in its parent (stage units, y downwards)."""
    node = {"name": name, "anchor": [0, 1], "pivot": [0, 1], "position": [x, -y], "size": [w, h],
            "components": list(components)}
    if children:
        node["children"] = list(children)
    node.update(extra)
    return node


def image(color, **extra):
    return dict({"type": "Image", "color": color}, **extra)


def text(value, size, color="#F1FAEE", alignment="MiddleCenter", **extra):
    return dict({"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": alignment,
                 "raycastTarget": False}, **extra)


def fill(name, components=(), children=(), **extra):
    node = {"name": name, "anchor": "stretch", "components": list(components)}
    if children:
        node["children"] = list(children)
    node.update(extra)
    return node


def button(name, x, label, interactable=True):
    return box(name, x, 30, 160, 60,
               [image("#457B9D"), {"type": "Button", "interactable": interactable}],
               [fill("Label", [text(label, 26)])])


def toggle(name, x, label, on):
    return box(name, x, 0, 260, 50,
               [image("#3A506B"), {"type": "Toggle", "isOn": on, "mark": "Box/Check", "group": ".."}],
               [{"name": "Box", "anchor": [0, 0.5], "pivot": [0, 0.5], "position": [10, 0], "size": [30, 30],
                 "components": [image("#F1FAEE", raycastTarget=False)],
                 "children": [fill("Check", [image("#2A9D8F", raycastTarget=False)],
                                   offsetMin=[5, 5], offsetMax=[-5, -5])]},
                box("Label", 52, 0, 200, 50, [text(label, 24, alignment="MiddleLeft")])])


def row(index):
    color = "#E9C46A" if index % 2 == 0 else "#2A9D8F"
    return {"name": "Row%d" % index, "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "position": [0, -index * 60 - 4], "size": [-20, 52],
            "components": [image(color)],
            "children": [fill("Label", [text("Row %d" % index, 24, color="#1B2838")])]}


def layout():
    left = box("Left", 40, 120, 560, 560, [image("#24394D")], [
        box("Swatch", 30, 30, 120, 120, [image("#E63946")]),
        {"name": "Turned", "anchor": [0, 1], "position": [240, -90], "size": [84, 84], "rotation": 30,
         "components": [image("#F4A261")]},
        box("Sliced", 330, 30, 200, 120, [image("#FFFFFF", imageType="sliced",
                                                sprite={"texture": "ui_test_frame", "border": [16, 16, 16, 16]})]),
        box("Label", 30, 180, 500, 100, [text("Hello, <color=#FFD166>world</color>! あいうえお\nsecond line", 28,
                                              alignment="UpperLeft", outline=True)]),
        box("Under", 380, 290, 140, 160, [image("#E63946")]),
        box("Group", 30, 310, 500, 120, [{"type": "CanvasGroup", "alpha": 0.5}], [
            fill("Panel", [image("#06D6A0")]),
            fill("Label", [text("group at half alpha", 28)], offsetMin=[16, 0], offsetMax=[-16, 0])]),
        box("Reveal", 30, 460, 500, 60, [text("a text revealed up to here and no further", 24,
                                              alignment="MiddleLeft", maxVisibleCharacters=24)]),
    ])
    slider = box("Slider", 30, 130, 540, 40,
                 [{"type": "Slider", "value": 0.65, "fill": "Track/Fill", "handle": "Track/Handle",
                   "targetGraphic": "Track/Handle"}],
                 [fill("Track", [image("#3A506B")], offsetMin=[0, 12], offsetMax=[0, -12], children=[
                     {"name": "Fill", "anchorMin": [0, 0], "anchorMax": [0, 1], "size": [0, 0],
                      "components": [image("#F4A261", raycastTarget=False)]},
                     {"name": "Handle", "anchorMin": [0, 0], "anchorMax": [0, 1], "size": [24, 24],
                      "components": [image("#FFFFFF")]}])])
    options = box("Options", 30, 200, 540, 50, [{"type": "ToggleGroup"}],
                  [toggle("OptionA", 0, "Option A", True), toggle("OptionB", 280, "Option B", False)])
    listing = box("List", 30, 280, 540, 250,
                  [image("#102030"), {"type": "ScrollView", "content": "Content", "horizontal": False}],
                  [{"name": "Content", "anchor": [0.5, 1], "pivot": [0.5, 1], "position": [0, 150],
                    "size": [540, 8 * 60], "children": [row(i) for i in range(8)]}])
    right = box("Right", 640, 120, 600, 560, [image("#24394D")], [
        button("Ok", 30, "OK"), button("Off", 210, "OFF", interactable=False), slider, options, listing])
    title = {"name": "TitleBar", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 80],
             "components": [image("#2E4A62")],
             "children": [fill("Title", [text("<color=#FFD166>UI</color> CANVAS TEST", 36, alignment="MiddleLeft",
                                              outline=True)], offsetMin=[40, 0], offsetMax=[-40, 0])]}
    return {
        "config": {"purpose": "headless screenshot of every kind of canvas element",
                   "scrolledBy": 150, "sliderValue": 0.65},
        "children": [fill("Background", [image("#1B2838")]), title, left, right],
    }


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def frame_pixel(x, y):
    """A 48 x 48 frame: a light rim, a dark band, a mid-tone middle; 16-pixel borders."""
    edge = min(x, y, 47 - x, 47 - y)
    if edge < 4:
        return (241, 250, 238, 255)
    if edge < 16:
        return (69, 123, 157, 255)
    return (168, 218, 220, 255)


def main():
    os.makedirs(os.path.join(HERE, "layouts"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "images"), exist_ok=True)
    text = json.dumps(layout(), ensure_ascii=False, indent=1)
    # Short lists of numbers on one line each: [x, y] reads better than four lines.
    text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]", lambda m: "[" + re.sub(r"\s+", " ", m.group(1)) + "]", text)
    with open(os.path.join(HERE, "layouts", "UiTest.json"), "w", encoding="utf-8") as out:
        out.write(text + "\n")
    with open(os.path.join(HERE, "images", "ui_test_frame.png"), "wb") as out:
        out.write(png(48, 48, frame_pixel))


if __name__ == "__main__":
    main()
