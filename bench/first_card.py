#!/usr/bin/env python3
"""Time from the start of the terminal game to its first card on screen.

Runs `xianlu --tty --seed SEED` on a pseudo-terminal (as a player's terminal
is), in a fresh data folder, and takes the moment the first card's options
prompt ("请选择") arrives, ROUNDS times; prints each and the median.
usage: bench/first_card.py [path/to/xianlu] [ROUNDS] [SEED]
"""
import os
import pty
import select
import statistics
import sys
import tempfile
import time

GAME = sys.argv[1] if len(sys.argv) > 1 else "build/xianlu"
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 9
SEED = sys.argv[3] if len(sys.argv) > 3 else "7"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROMPT = "请选择".encode()


def one_round():
    with tempfile.TemporaryDirectory() as data:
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


times = [one_round() for _ in range(ROUNDS)]
print("first card on screen (ms): " + " ".join(f"{t:.1f}" for t in times))
print(f"median: {statistics.median(times):.1f} ms")
