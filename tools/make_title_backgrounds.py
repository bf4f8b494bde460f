#!/usr/bin/env python3
"""Writes the stand-in artwork of the title background pool under
assets/ui/backgrounds/: 360x640 images, one per pool path, each a vertical
colour gradient of its family (ending, realm, sect, origin, spirit root,
breakthrough) with ink mountains, a moon or sun and washes of mist, all drawn
from the file name so every run gives the same files. Needs ImageMagick's
`convert`.

    python3 tools/make_title_backgrounds.py
"""
import hashlib
import pathlib
import re
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
POOL_SOURCE = ROOT / "src/data/title_background_pool.cpp"
W, H = 360, 640

# Sky top, sky bottom, ink, light: by the words of the file name, first match wins.
PALETTES = [
    (r"demonic|demon|violent|slaughter|karma|dao_fall", ("#1a0508", "#5a1016", "#0c0204", "#e0503a")),
    (r"tribulation|trib|lei", ("#140c2a", "#3b2a6e", "#07040f", "#c9b6ff")),
    (r"ascend|celestial|xu_|half_step|tian", ("#1c2a4a", "#d9b26a", "#162036", "#fff2c8")),
    (r"sanxian", ("#2a1e3e", "#8a6a8e", "#140e20", "#f0d8e8")),
    (r"clan|royal|restoration", ("#2a0e0a", "#8c3a1e", "#1a0805", "#f2c66d")),
    (r"sword|jian|jin", ("#1a2430", "#6d8799", "#0b1016", "#e8f0f6")),
    (r"sect|legacy|lineage|founder|taoist|daoist|temple", ("#10202a", "#3f6e6a", "#08100f", "#e6d9a8")),
    (r"natural|content|homecoming|settlement|rural|mu|feng", ("#0f2018", "#5b8a5a", "#07110b", "#f1ecc8")),
    (r"shui|bing|qiling|incense|blue", ("#0a1a2e", "#4a7fa8", "#050c16", "#e2f2ff")),
    (r"huo|purple", ("#2a0c22", "#a04a3a", "#12050e", "#ffd6a0")),
    (r"tu|hanmen|exile|medicine|hermit|unfinished", ("#2a2014", "#8f7650", "#140f08", "#f4e4c0")),
    (r"gc_|ns_|xuan|xu$", ("#101522", "#5a5f7a", "#06080f", "#f0f0ff")),
]
DEFAULT = ("#141a24", "#55606e", "#080b10", "#f0ece0")


def pool_paths():
    text = POOL_SOURCE.read_text(encoding="utf-8")
    return ["assets/ui/backgrounds/" + name for name in re.findall(r'BG "(bg_[^"]+)"', text)]


def palette(stem):
    for pattern, colours in PALETTES:
        if re.search(pattern, stem):
            return colours
    return DEFAULT


def numbers(stem):
    digest = hashlib.sha256(stem.encode()).digest()
    while True:
        for b in digest:
            yield b / 255.0
        digest = hashlib.sha256(digest).digest()


def ridge(rnd, base, rough, ink, alpha):
    points = [(0, H)]
    x = 0
    while x <= W:
        points.append((x, int(base - rough * next(rnd))))
        x += 20 + int(40 * next(rnd))
    points += [(W, int(base - rough * next(rnd))), (W, H)]
    coords = " ".join(f"{px},{py}" for px, py in points)
    return ["-fill", f"{ink}{alpha}", "-draw", f"polygon {coords}"]


def build(path):
    stem = pathlib.Path(path).stem
    top, bottom, ink, light = palette(stem)
    rnd = numbers(stem)
    female = stem.endswith("_f")
    args = ["convert", "-size", f"{W}x{H}", f"gradient:{top}-{bottom}"]
    # The moon or sun, with a soft halo.
    cx, cy, r = int(60 + 240 * next(rnd)), int(90 + 170 * next(rnd)), int(24 + 30 * next(rnd))
    args += ["(", "-size", f"{W}x{H}", "xc:none", "-fill", f"{light}55",
             "-draw", f"circle {cx},{cy} {cx + r * 2},{cy}", "-blur", "0x18", ")", "-composite"]
    args += ["-fill", f"{light}dd", "-draw", f"circle {cx},{cy} {cx + r},{cy}"]
    # Mist washes.
    for _ in range(3):
        ex, ey = int(W * next(rnd)), int(300 + 200 * next(rnd))
        args += ["(", "-size", f"{W}x{H}", "xc:none", "-fill", f"{light}30",
                 "-draw", f"ellipse {ex},{ey} {int(120 + 90 * next(rnd))},{int(18 + 20 * next(rnd))} 0,360",
                 "-blur", "0x14", ")", "-composite"]
    # Ink ridges, far to near.
    for i, alpha in enumerate(("55", "99", "dd")):
        args += ridge(rnd, 400 + 80 * i + (20 if female else 0), 90 - 20 * i, ink, alpha)
    # The variants for women carry a drifting ribbon of light.
    if female:
        args += ["-stroke", f"{light}88", "-strokewidth", "3", "-fill", "none",
                 "-draw", f"bezier 0,{cy + 120} 120,{cy + 20} 240,{cy + 220} 360,{cy + 90}", "-stroke", "none"]
    out = ROOT / path
    out.parent.mkdir(parents=True, exist_ok=True)
    if out.suffix == ".png":
        args += ["+dither", "-colors", "48", "-define", "png:compression-level=9", "-strip", str(out)]
    else:
        args += ["-quality", "72", "-strip", str(out)]
    subprocess.run(args, check=True)


def main():
    paths = pool_paths()
    assert len(paths) == 89, len(paths)
    for p in paths:
        build(p)
    print(f"wrote {len(paths)} images under assets/ui/backgrounds/")


if __name__ == "__main__":
    main()
