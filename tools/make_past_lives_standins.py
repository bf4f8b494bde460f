#!/usr/bin/env python3
"""Writes the past-lives screen's stand-in art: the three faction backgrounds
and the nebula, the star glow and dust, the six smoke images, the ember
sheet (2 by 2 frames), the ten lightning arcs, the eight minor bolts and the
delete icon of the list. Deterministic; needs ImageMagick's `convert`.

    python3 tools/make_past_lives_standins.py
"""
import pathlib
import random
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
BG = "assets/ui/backgrounds"
FX = "assets/ui/fx"
W, H = 720, 1280


def run(args, out):
    path = ROOT / out
    path.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["convert", *args, "-depth", "8", "-define", "png:compression-level=9", "-strip", str(path)], check=True)


def sky(out, top, bottom, glow, seed):
    """A night sky: a gradient, a soft glow of the faction's colour, stars."""
    rnd = random.Random(seed)
    args = ["-size", f"{W}x{H}", f"gradient:{top}-{bottom}"]
    args += ["(", "-size", f"{W}x{H}", "xc:none", "-fill", f"{glow}70",
             "-draw", f"ellipse 360,470 300,380 0,360", "-blur", "0x90", ")", "-composite"]
    for _ in range(3):
        x, y = rnd.randint(60, 660), rnd.randint(200, 1100)
        args += ["(", "-size", f"{W}x{H}", "xc:none", "-fill", f"{glow}28",
                 "-draw", f"ellipse {x},{y} {rnd.randint(120, 260)},{rnd.randint(30, 70)} 0,360",
                 "-blur", "0x40", ")", "-composite"]
    dots = []
    for _ in range(140):
        x, y, r = rnd.randint(0, W), rnd.randint(0, H), rnd.choice((0.6, 0.8, 1.0, 1.4))
        dots += ["-draw", f"circle {x},{y} {x + r},{y}"]
    args += ["-fill", "#FFFFFFB0", *dots]
    run(args + ["+dither", "-colors", "96"], out)


def soft(out, size, blur, fill="white"):
    c = size // 2
    run(["-size", f"{size}x{size}", "xc:none", "-fill", fill, "-draw", f"circle {c},{c} {c + size // 5},{c}",
         "-blur", f"0x{blur}"], out)


def glow(out):
    run(["-size", "256x256", "xc:none",
         "(", "-size", "256x256", "xc:none", "-fill", "#FFFFFF70", "-draw", "circle 128,128 128,62", "-blur", "0x22", ")",
         "-composite", "-fill", "#FFFFFFF0", "-draw", "circle 128,128 128,108", "-blur", "0x5"], out)


def smoke(out, w, h, seed):
    rnd = random.Random(seed)
    args = ["-size", f"{w}x{h}", "xc:none"]
    for _ in range(7):
        x, y = rnd.randint(w // 5, 4 * w // 5), rnd.randint(h // 5, 4 * h // 5)
        args += ["-fill", "#FFFFFF50", "-draw", f"ellipse {x},{y} {rnd.randint(w // 8, w // 4)},{rnd.randint(h // 10, h // 4)} 0,360"]
    run(args + ["-blur", f"0x{max(w, h) // 14}"], out)


def ember_sheet(out):
    args = ["-size", "128x128", "xc:none"]
    for i, r in enumerate((16, 12, 9, 6)):
        cx, cy = 32 + 64 * (i % 2), 32 + 64 * (i // 2)
        args += ["-fill", "#FFFFFFFF", "-draw", f"circle {cx},{cy} {cx + r},{cy}"]
    run(args + ["-blur", "0x4"], out)


def lightning(rnd, w, h, branches):
    """A jagged path across the image, with a few short forks."""
    points, x, y = [], 8, h // 2
    while x < w - 8:
        points.append((x, y))
        x += rnd.randint(w // 14, w // 7)
        y = max(6, min(h - 6, y + rnd.randint(-h // 4, h // 4)))
    points.append((w - 8, y))
    paths = [points]
    for _ in range(branches):
        sx, sy = rnd.choice(points[1:-1])
        fork, fx, fy = [(sx, sy)], sx, sy
        for _ in range(3):
            fx += rnd.randint(10, w // 8)
            fy = max(4, min(h - 4, fy + rnd.randint(-h // 3, h // 3)))
            fork.append((fx, fy))
        paths.append(fork)
    return paths


def bolt(out, w, h, seed, branches):
    rnd = random.Random(seed)
    paths = lightning(rnd, w, h, branches)
    draws = []
    for p in paths:
        draws += ["-draw", "polyline " + " ".join(f"{x},{y}" for x, y in p)]
    run(["-size", f"{w}x{h}", "xc:none",
         "(", "-size", f"{w}x{h}", "xc:none", "-stroke", "#9FC4FFB0", "-strokewidth", "9", "-fill", "none", *draws,
         "-blur", "0x5", ")", "-composite",
         "-stroke", "#F4F8FFFF", "-strokewidth", "2.5", "-fill", "none", *draws], out)


def delete_icon(out):
    run(["-size", "104x104", "xc:none", "-fill", "#00000000", "-stroke", "#D8C8A8", "-strokewidth", "6",
         "-draw", "roundrectangle 30,34 74,88 6,6", "-draw", "line 22,28 82,28", "-draw", "line 42,18 62,18",
         "-draw", "line 44,44 44,78", "-draw", "line 60,44 60,78"], out)


def main():
    sky(f"{BG}/bg_past_lives_ascend_heijin.png", "#1A1408", "#050403", "#E8C070", 1)
    sky(f"{BG}/bg_past_lives_demon_heihong.png", "#1E0707", "#060202", "#C8402C", 2)
    sky(f"{BG}/bg_past_lives_sanxian_heilan.png", "#08122A", "#03060E", "#6C9CE8", 3)
    sky(f"{BG}/bg_past_lives_nebula.png", "#0E1226", "#04050B", "#7A6CC0", 4)
    glow("assets/ui/icons/ui_star_glow.png")
    soft("assets/ui/icons/ui_star_dust.png", 48, 5)
    for i, (name, w, h) in enumerate((("wisp", 256, 256), ("wisp_b", 256, 256), ("ribbon", 384, 192),
                                       ("bank", 384, 256), ("rising", 192, 320), ("rising_b", 192, 320))):
        smoke(f"{FX}/fx_smoke_{name}.png", w, h, 10 + i)
    ember_sheet(f"{FX}/fx_ember_sheet.png")
    for i in range(10):
        bolt(f"{FX}/fx_arc_{i + 1:02d}.png", 320, 120, 100 + i, 1 + i % 3)
    for i in range(8):
        bolt(f"{FX}/fx_bolt_minor_{i + 1:02d}.png", 512, 220, 200 + i, 2 + i % 2)
    delete_icon("assets/ui/buttons/ui_button_delete_save.png")
    print("wrote the past-lives stand-ins")


if __name__ == "__main__":
    main()
