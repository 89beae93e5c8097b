#!/usr/bin/env python3
"""Measures the built program the way a user meets it: on a pseudo-terminal of 80 x 25
(TERM=xterm-256color), a fixed walk of keys, and for every key the bytes written to the
terminal, the processor time the program spent on it and the time from the key to the
last byte. Also the idle processor time over 10 s and the resident memory. The same
menu walk is measured for dialog and whiptail, so the figures stand beside a peer's:
menus of the main menu's texts, with tags and without, moved between rows 2 and 3 and
between QUIT and SAVE (rows 4 and 5) as the program's main menu is. Short texts let
their blanks go as one erase, so the rows walked decide the bytes: both pairs are shown.
The resident memory of the three programs at their menus ends the report.

Usage: bench/pty_walk.py BUILD/zbudget   (run by `make bench`)
"""
import os
import re
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

QUIET = 0.08          # a screen is finished when nothing more arrives for this long
ROWS, COLUMNS = 25, 80

# What xterm sends once a program has switched the keypad to application mode, as
# curses programs do.
KEYS = {
    "Down": b"\x1bOB", "Up": b"\x1bOA", "PgDn": b"\x1b[6~", "PgUp": b"\x1b[5~",
    "Enter": b"\r", "Esc": b"\x1b", "F5": b"\x1b[15~", "F2": b"\x1bOQ", "Home": b"\x1bOH",
}


class Session:
    """A program on a pseudo-terminal, read until quiet after every key."""

    def __init__(self, argv, env=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execvpe(argv[0], argv, env or os.environ)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        self.screen_bytes = 0

    def drain(self, quiet=QUIET, limit=10.0):
        """Reads until nothing arrives for `quiet` seconds; returns (bytes, seconds to the last byte)."""
        start = time.monotonic()
        last = start
        total = 0
        while time.monotonic() - start < limit:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                break
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                break
            if not data:
                break
            total += len(data)
            last = time.monotonic()
        return total, last - start

    def wait_for(self, marker, limit=20.0):
        """Reads until the text shown (escape sequences left out) holds the marker."""
        seen = ""
        start = time.monotonic()
        while time.monotonic() - start < limit:
            ready, _, _ = select.select([self.fd], [], [], 0.2)
            if ready:
                try:
                    data = os.read(self.fd, 65536)
                except OSError:
                    break
                seen += re.sub(r"\x1b(\[[0-9;?]*[ -/]*[@-~]|[()][0-9A-B]|[=>])", "", data.decode("utf-8", "replace"))
                if marker in seen:
                    self.drain()
                    return
        raise RuntimeError(f"the screen never showed {marker!r}")

    def go(self, keys, marker):
        """Presses keys (one at a time, each to quiet), then waits for a screen."""
        for name in keys[:-1]:
            self.key(name)
        os.write(self.fd, KEYS.get(keys[-1], keys[-1].encode()))
        self.wait_for(marker)

    def cpu_ns(self):
        with open(f"/proc/{self.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def rss_kb(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def anonymous_kb(self):
        try:
            with open(f"/proc/{self.pid}/status") as f:
                for line in f:
                    if line.startswith("RssAnon:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0

    def memory_by_mapping(self):
        """Resident kilobytes per mapped file ([heap], [anon], the binary, each library)."""
        totals = {}
        name = None
        with open(f"/proc/{self.pid}/smaps") as f:
            for line in f:
                parts = line.split()
                if "-" in parts[0] and len(parts) >= 5 and not parts[0].endswith(":"):
                    name = os.path.basename(parts[5]) if len(parts) > 5 else "[anon]"
                elif parts[0] == "Rss:":
                    totals[name] = totals.get(name, 0) + int(parts[1])
        return sorted(totals.items(), key=lambda item: -item[1])

    def key(self, name, quiet=QUIET):
        """Sends one key; returns (bytes, cpu microseconds, milliseconds to quiet)."""
        before = self.cpu_ns()
        os.write(self.fd, KEYS.get(name, name.encode()))
        total, seconds = self.drain(quiet=quiet)
        return total, (self.cpu_ns() - before) / 1000.0, seconds * 1000.0

    def close(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
            os.waitpid(self.pid, 0)
        except OSError:
            pass
        os.close(self.fd)


def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else 0


def measure(session, label, keys, rows):
    """Presses the keys, each measured; adds one row per distinct key name (medians)."""
    by_key = {}
    for name in keys:
        by_key.setdefault(name, []).append(session.key(name))
    for name, samples in by_key.items():
        rows.append((label, name, len(samples), median([s[0] for s in samples]),
                     median([s[1] for s in samples]), median([s[2] for s in samples])))


def write_largest_budget(directory):
    """The largest budget the program holds: 300 recurring and 300 term items in a
    53-week year, written in the budget file layout and listed in the registry."""
    name = b"BIG1992A"
    header = bytearray(name + b".BGT")
    header += struct.pack("<hh", 7, 1992) + b"VELv3.03"
    identification = (b"LARGEST     " + b"HOUSEHOLD   " + b" " * 18 + struct.pack("<ih", 0, 0) +
                      b" " * 24 + struct.pack("<hihi", 0, 0, 0, 0) + b" " * 12)
    items = bytearray()
    for i in range(1, 301):
        items += b"RECURRING %-3d" % i + struct.pack("<hhhf", 52, i % 53 + 1, 0, 9999.0) + b"R"
    for i in range(1, 301):
        first, last, quantity = [(1, 53, 53), (0, 20 + i % 30, 26), (1 + i % 40, 0, 52)][i % 3]
        items += b"TERM %-8d" % i + struct.pack("<hhhf", quantity, first, last, 5000.0) + b"T"
    with open(os.path.join(directory, "BUDGETS", "BIG1992A.BGT"), "wb") as f:
        f.write(bytes(header) + bytes(identification) + bytes(items))
    path = os.path.join(directory, "REGISTRY.BGT")
    with open(path, "rb") as f:
        registry = bytearray(f.read())
    count = struct.unpack_from("<h", registry, 12)[0]
    registry[12:14] = struct.pack("<h", count + 1)
    registry += name
    with open(path, "wb") as f:
        f.write(bytes(registry))


def zbudget_walk(binary, rows, extra):
    data = tempfile.mkdtemp(prefix="zbbench.")
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    # First run creates the data directory; leave it at the first screen.
    s = Session([binary, "--data", data], env)
    s.drain(quiet=0.5)
    s.close()
    write_largest_budget(data)
    s = Session([binary, "--data", data], env)
    s.wait_for("Press any key to continue")   # the title, then the configuration display
    s.go(["x"], "OPEN A NEW BUDGET")
    s.key("Esc")                              # the highlight on QUIT
    extra["rss_main_menu_kb"] = s.rss_kb()
    extra["anon_main_menu_kb"] = s.anonymous_kb()
    extra["rss_by_mapping_kb"] = ", ".join(f"{n} {kb}" for n, kb in s.memory_by_mapping()[:8])
    before = s.cpu_ns()
    time.sleep(10)
    extra["idle_cpu_ms_10s"] = (s.cpu_ns() - before) / 1e6
    measure(s, "menu QUIT/SAVE", ["Down", "Up"] * 20, rows)
    s.key("Home")                             # SELECT AN EXISTING BUDGET
    s.key("Down")                             # row 2, SEE PROGRAM SPECIFICATIONS
    measure(s, "menu rows 2/3", ["Down", "Up"] * 20, rows)
    # The sample's recurring items: SELECT AN EXISTING BUDGET, the sample, ENTER
    # INFORMATION, ENTER RECURRENT EXPENSES.
    s.go(["Home", "Enter"], "Select from the following file names")
    s.go(["Enter"], "ENTER INFORMATION")
    s.go(["Up", "Enter"], "INPUT MENU")
    s.go(["Home", "Enter"], "recurring items.")
    measure(s, "item list", ["Down"] * 10 + ["PgDn"] * 3, rows)
    s.close()

    # The largest budget's 300 recurring items: a list that pages.
    s = Session([binary, "--data", data], env)
    s.wait_for("Press any key to continue")
    s.go(["x"], "OPEN A NEW BUDGET")
    s.go(["Home", "Enter"], "Select from the following file names")
    s.go(["Down", "Enter"], "ENTER INFORMATION")
    s.go(["Up", "Enter"], "INPUT MENU")
    s.go(["Home", "Enter"], "recurring items.")
    measure(s, "long item list", ["Down"] * 10 + ["PgDn"] * 5 + ["PgUp"] * 5, rows)
    s.close()

    # The largest budget's views: select it, SEE RESULTS, the quarterly and income views.
    s = Session([binary, "--data", data], env)
    s.wait_for("Press any key to continue")
    s.go(["x"], "OPEN A NEW BUDGET")
    s.go(["Home", "Enter"], "Select from the following file names")
    s.go(["Down", "Enter"], "ENTER INFORMATION")
    s.go(["Home", "Enter"], "RESULTS MENU")
    s.key("Down")                                        # SEE QUARTERLY BUDGETS
    rows.append(("quarterly view", "Enter", 1) + s.key("Enter", quiet=0.5))
    measure(s, "quarterly view", ["Down"] * 5 + ["PgDn"] * 3, rows)
    s.go(["F5"], "RESULTS MENU")
    s.key("Up")                                          # SEE INCOME REQUIREMENTS
    rows.append(("income view", "Enter", 1) + s.key("Enter", quiet=0.5))
    measure(s, "income view", ["F2"] * 3, rows)
    s.close()
    shutil.rmtree(data, ignore_errors=True)


def peer_walk(argv, label, rows, extra, prefix):
    """A peer's menu from row 1: rows 2 and 3, then rows 4 and 5 (QUIT and SAVE)."""
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    s = Session(argv, env)
    s.drain(quiet=0.5)
    extra[prefix + "_rss_kb"] = s.rss_kb()
    before = s.cpu_ns()
    time.sleep(10)
    extra[prefix + "_idle_cpu_ms_10s"] = (s.cpu_ns() - before) / 1e6
    s.key("Down")
    measure(s, label + " 2/3", ["Down", "Up"] * 20, rows)
    s.key("Down")
    s.key("Down")
    measure(s, label + " 4/5", ["Down", "Up"] * 20, rows)
    s.close()


MENU_TEXTS = ["SELECT AN EXISTING BUDGET.", "SEE PROGRAM SPECIFICATIONS.", "RECONFIGURE THIS PROGRAM.",
              "QUIT.", "SAVE NEW INFORMATION.", "OPEN A NEW BUDGET."]
MENU_ITEMS = [word for n, text in enumerate(MENU_TEXTS, 1) for word in (str(n), text)]
# How each peer leaves the tags out, showing the texts alone as the program's menu does.
NO_TAGS = {"dialog": "--no-tags", "whiptail": "--notags"}


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/zbudget"
    rows, extra = [], {}
    zbudget_walk(binary, rows, extra)
    for peer in ("dialog", "whiptail"):
        path = shutil.which(peer)
        if not path:
            print(f"({peer} is not installed: no peer figures for it; scripts/install-deps.sh --bench)")
            continue
        menu = ["--menu", "MAIN MENU", "20", "40", "6"] + MENU_ITEMS
        peer_walk([path] + menu, peer + " tags", rows, extra, peer)
        peer_walk([path, NO_TAGS[peer]] + menu, peer + " no tags", rows, extra, peer + "_no_tags")

    print(f"{'screen':<22}{'key':<7}{'n':>4}{'bytes':>8}{'cpu us':>10}{'ms to quiet':>13}")
    for label, name, n, nbytes, cpu, ms in rows:
        print(f"{label:<22}{name:<7}{n:>4}{nbytes:>8}{cpu:>10.0f}{ms:>13.1f}")
    print()
    for key, value in extra.items():
        print(f"{key}: {value:.1f}" if isinstance(value, float) else f"{key}: {value}")
    print()
    ours = extra["rss_main_menu_kb"]
    peers = {name: extra[name + "_rss_kb"] for name in ("dialog", "whiptail") if name + "_rss_kb" in extra}
    print("RSS at the menu, this run: zbudget " + str(ours) + " kB" +
          "".join(f", {name} {kb} kB" for name, kb in peers.items()))
    if "whiptail" in peers:
        verdict = "at or below" if ours <= peers["whiptail"] else "above"
        print(f"zbudget is {verdict} whiptail ({ours - peers['whiptail']:+d} kB)")


if __name__ == "__main__":
    main()
