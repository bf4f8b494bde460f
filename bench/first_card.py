#!/usr/bin/env python3
"""Time from the start of the terminal game to its first card on screen.

Runs `xianlu --tty --seed SEED` on a pseudo-terminal (as a player's terminal
is) and takes the moment the first card's options prompt ("请选择") arrives,
ROUNDS times: in a fresh data folder (a first start), and in a copy of a folder
that has played one life (a player coming back); prints each and the medians.
usage: bench/first_card.py [path/to/xianlu] [ROUNDS] [SEED]
"""
import os
import pty
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GAME = sys.argv[1] if len(sys.argv) > 1 else "build/xianlu"
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 9
SEED = sys.argv[3] if len(sys.argv) > 3 else "7"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROMPT = "请选择".encode()


def one_round(template=None):
    with tempfile.TemporaryDirectory() as data:
        if template:
            shutil.copytree(template, data, dirs_exist_ok=True)
        env = dict(os.environ, XIANLU_DATA_DIR=data)
        start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            os.execve(GAME, [GAME, "--tty", "--seed", SEED, "--content", ROOT], env)
        seen = b""
        try:
            while PROMPT not in seen:
                ready, _, _ = select.select([fd], [], [], 10)
                if not ready:
                    raise SystemExit("no card within 10 s")
                seen += os.read(fd, 65536)
            return (time.monotonic() - start) * 1000
        finally:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            os.close(fd)


with tempfile.TemporaryDirectory() as played:
    subprocess.run([GAME, "--tty", "--seed", "1", "--auto", "--content", ROOT],
                   env=dict(os.environ, XIANLU_DATA_DIR=played), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, check=True)
    for label, template in (("first start", None), ("coming back", played)):
        times = [one_round(template) for _ in range(ROUNDS)]
        print(f"{label}, first card on screen (ms): " + " ".join(f"{t:.1f}" for t in times))
        print(f"{label}, median: {statistics.median(times):.1f} ms")
