#!/usr/bin/env python3
"""How soon zbudget draws on a terminal that never answers its queries (a pty nobody
plays, a serial console): the time from the start to its first byte, to the end of its
queries and to the first cell of the title, over several runs.

    bench/first_byte.py [build/zbudget] [runs]
"""
import os
import pty
import select
import shutil
import struct
import sys
import tempfile
import time
import fcntl
import termios

QUERIES_END = b"\033[c"
CLEAR = b"\033[H\033[2J"


def one_run(program, data):
    pid, master = pty.fork()
    if pid == 0:
        os.environ.update({"TERM": "xterm-256color", "LANG": "C.UTF-8"})
        for name in ("TMUX", "ZBUDGET_GRAPHICS", "NO_COLOR"):
            os.environ.pop(name, None)
        os.execv(program, [program, "--data", data])
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.monotonic()
    seen = b""
    marks = {}
    while time.monotonic() - start < 3 and "title" not in marks:  # noqa: the title ends the wait
        ready, _, _ = select.select([master], [], [], 0.05)
        if not ready:
            continue
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        now = time.monotonic() - start
        if not seen:
            marks["first byte"] = now
        seen += chunk
        if "queries sent" not in marks and QUERIES_END in seen:
            marks["queries sent"] = now
        cleared = seen.find(CLEAR)
        # The title's first cell: a UTF-8 glyph after the screen was cleared.
        if cleared >= 0 and any(b >= 0xE2 for b in seen[cleared + len(CLEAR):]):
            marks["title"] = now
    os.kill(pid, 15)
    os.waitpid(pid, 0)
    os.close(master)
    return marks


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/zbudget"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    data = tempfile.mkdtemp(prefix="zb-first-byte-")
    try:
        one_run(program, os.path.join(data, "data"))  # the first use makes the data directory
        results = [one_run(program, os.path.join(data, "data")) for _ in range(runs)]
    finally:
        shutil.rmtree(data)
    for name in ("first byte", "queries sent", "title"):
        values = sorted(r[name] * 1000 for r in results if name in r)
        if values:
            print(f"{name:14s} median {values[len(values) // 2]:7.1f} ms  worst {values[-1]:7.1f} ms  ({len(values)} runs)")
        else:
            print(f"{name:14s} never")


if __name__ == "__main__":
    main()
