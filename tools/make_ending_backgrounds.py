#!/usr/bin/env python3
"""Writes the stand-in ending backgrounds the ending screen picks from, with
the title pool's generator: the first variant of every ending slot, the
pinned and demon-path pictures, and the five fulfillment-tier pictures.
Existing files are kept (the title pool shares some of them). Needs
ImageMagick's `convert`.

    python3 tools/make_ending_backgrounds.py
"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_title_backgrounds import ROOT, build  # noqa: E402

SOURCE = ROOT / "src/endings/late_game_backgrounds.cpp"
TIERS = ["ascended_dao", "sect_founder", "lineage", "renown", "content"]


def wanted():
    text = SOURCE.read_text(encoding="utf-8")
    paths = set()
    for name in re.findall(r'"((?:assets/ui/backgrounds/)?bg_ending_[a-z0-9_]+(?:\.png)?)"', text):
        if name.endswith(".png"):
            paths.add(name)
        else:
            paths.add(f"assets/ui/backgrounds/{name}_v1.png")
    for tier in TIERS:
        paths.add(f"assets/ui/backgrounds/bg_ending_tier_{tier}_v1.png")
    paths.add("assets/ui/backgrounds/bg_ending_tier_content_v2.png")
    paths.add("assets/ui/backgrounds/bg_ending_celestial.png")
    return sorted(paths)


def main():
    made = 0
    for path in wanted():
        if (ROOT / path).exists():
            continue
        build(path)
        made += 1
    print(f"wrote {made} images under assets/ui/backgrounds/")


if __name__ == "__main__":
    main()
