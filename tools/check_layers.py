#!/usr/bin/env python3
"""Checks the floors of the source tree: a folder may include only from its own floor
and the floors below it, and only src/platform may include the terminal, operating
system and rendering libraries; colours are set by role outside the role table; storage
and the command line include nothing of the screen. Prints every
offence and exits 1 on any."""
import pathlib
import re
import sys

# Lowest first. A folder sees the folders on its own line and every line above it.
FLOORS = [
    ["platform"],
    ["util"],                 # the toolkit every part stands on
    ["edit", "help"],
    ["model"],
    ["menus"],                # the menu engine
    ["dates"],
    ["items", "user"],
    ["store"],                # registry, budget files, kept changes: nothing drawn
    ["filing"],               # storage as the user sees it: its messages and prompts
    ["calc"],                 # the computation and its results: figures only
    ["views"],                # the result views on screen
    ["print", "graf"],
    ["config"],
    ["budgets"],              # selecting and opening budgets
    ["cli"],                  # the launcher's subcommands for scripts
    ["main"],                 # the program, its main loop and the menu tree
]
LEVEL = {folder: i for i, floor in enumerate(FLOORS) for folder in floor}

# The platform's parts, one folder a device; only its shared headers sit at its top.
PLATFORM_PARTS = {"terminal", "graphics", "printer", "system"}
PLATFORM_TOP = {"platform.h", "cp437.h", "cp437.cpp"}

# Headers of the platform's libraries and of the operating system.
PLATFORM_ONLY = re.compile(
    r"<(n?curses\w*\.h|term\.h|unistd\.h|fcntl\.h|termios\.h|poll\.h|dirent\.h|"
    r"signal\.h|csignal|getopt\.h|langinfo\.h|pthread\.h|spawn\.h|pwd\.h|sys/[\w/]+\.h|"
    r"cairo[\w/-]*\.h|png\.h|dlfcn\.h|cups/[\w/]+\.h|ft2build\.h|fontconfig/\w+\.h)>")
# Colours are named by role (util/colours); numbers belong in its table alone.
COLOUR_NUMBERS = re.compile(r"\bSetColours\(\s*\d+\s*,\s*\d+\s*\)")
COLOUR_TABLE = ("util/colours.cpp", "util/colours.h")
# Storage draws nothing and waits for nothing, and the command line never runs through the
# screen: neither includes the screen's own headers (the screens of storage are filing/).
SCREEN_HEADERS = ("util/screen.h", "util/prompts.h", "util/colours.h", "filing/")
NO_SCREEN = {"store", "cli"}
INCLUDE = re.compile(r'^\s*#\s*include\s+(["<][^">]+[">])', re.M)


def main(root: pathlib.Path) -> int:
    src = root / "src"
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in LEVEL:
            problems.append(f"{path.relative_to(root)}: folder {folder} has no floor")
            continue
        if folder == "platform":
            inside = path.relative_to(src / "platform").parts
            if (len(inside) == 1 and inside[0] not in PLATFORM_TOP) or \
                    (len(inside) > 1 and inside[0] not in PLATFORM_PARTS):
                problems.append(f"{path.relative_to(root)}: not in a part of the platform")
        text = path.read_text(encoding="utf-8")
        inside_src = path.relative_to(src).as_posix()
        if folder != "platform" and inside_src not in COLOUR_TABLE and COLOUR_NUMBERS.search(text):
            problems.append(f"{path.relative_to(root)}: colours by number, not by role")
        for target in INCLUDE.findall(text):
            where = f"{path.relative_to(root)}: includes {target}"
            if target.startswith("<"):
                if folder != "platform" and PLATFORM_ONLY.match(target):
                    problems.append(where + " (only src/platform may)")
                continue
            if folder in NO_SCREEN and target.strip('"').startswith(SCREEN_HEADERS):
                problems.append(where + f" ({folder} never draws)")
            other = target.strip('"').split("/")[0]
            if other not in LEVEL:
                continue
            if LEVEL[other] > LEVEL[folder]:
                problems.append(where + f" (floor {other} is above {folder})")
            elif LEVEL[other] == LEVEL[folder] and other != folder:
                problems.append(where + f" ({other} and {folder} share a floor)")
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
