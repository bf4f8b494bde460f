#!/usr/bin/env python3
"""Writes the stand-in art of the run screen's ceremonies: the breakthrough
backgrounds of the five realms and of a fatal breakthrough, the art of the
sixteen epic Dao marks (read from the catalogue rows), the five axis logos of
the Dao-mark toasts and the icons of the reveal cards (read from the reveal
catalogue). Backgrounds come from the title pool's generator; icons are a
disc, a ring and one glyph in the axis's or the card's colour. Existing files
are kept. Needs ImageMagick's `convert` and the Noto Serif CJK font.

    python3 tools/make_ceremony_standins.py
"""
import pathlib
import re
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_title_backgrounds import ROOT, build  # noqa: E402

FONT = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"
BG = "assets/ui/backgrounds/"
AXES = {
    "dao_heart": ("#F0D58C", "心"),
    "obsession": ("#D4789B", "执"),
    "karma": ("#53C6B8", "缘"),
    "fame": ("#8BB6F2", "名"),
    "fate": ("#B692F6", "命"),
}


def epic_marks():
    text = (ROOT / "src/dao_marks/dao_mark_rows.cpp").read_text(encoding="utf-8")
    return sorted(set(re.findall(r'\{"([a-z0-9_]+)", "(?:dao_heart|obsession|karma|fame|fate)", 30\}', text)))


def reveal_icons():
    text = (ROOT / "src/data/reveal_definitions.cpp").read_text(encoding="utf-8")
    return sorted(set(re.findall(r'"(relics/ui_[a-z0-9_]+\.png)"', text)))


def icon(path, colour, glyph, size=240):
    out = ROOT / path
    if out.exists():
        return False
    out.parent.mkdir(parents=True, exist_ok=True)
    c, r = size // 2, int(size * 0.44)
    args = ["convert", "-size", f"{size}x{size}", "xc:none",
            "-fill", f"{colour}33", "-draw", f"circle {c},{c} {c + r},{c}",
            "-stroke", colour, "-strokewidth", str(size // 40), "-fill", "none",
            "-draw", f"circle {c},{c} {c + int(r * 0.86)},{c}", "-stroke", "none",
            "-font", FONT, "-pointsize", str(int(size * 0.46)), "-fill", colour,
            "-gravity", "center", "-annotate", "+0+0", glyph,
            "-define", "png:compression-level=9", "-strip", str(out)]
    subprocess.run(args, check=True)
    return True


def background(path):
    if (ROOT / path).exists():
        return False
    build(path)
    return True


def main():
    made = []
    paths = [f"{BG}bg_breakthrough_realm{i}.jpg" for i in range(1, 6)]
    paths += [f"{BG}bg_breakthrough_death.jpg", f"{BG}bg_breakthrough_demon.jpg"]
    marks = epic_marks()
    assert len(marks) == 16, marks
    paths += [f"{BG}bg_dao_mark_epic_{m}.jpg" for m in marks]
    made += [p for p in paths if background(p)]
    for axis, (colour, glyph) in AXES.items():
        p = f"assets/ui/icons/ui_dao_mark_axis_{axis}_logo.png"
        if icon(p, colour, glyph):
            made.append(p)
    for rel in reveal_icons():
        p = "assets/ui/icons/" + rel
        if icon(p, "#F0D58C", "宝"):
            made.append(p)
    for p in made:
        print(p)


if __name__ == "__main__":
    main()
