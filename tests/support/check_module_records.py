#!/usr/bin/env python3
"""Every module record of src (a record a header declares `extern`) is put back to its
start by the test driver: ResetModuleStates in tests/support/headless.cpp, or, for the
platform's own, StartHeadless. A record missing from both would carry one test's state
into the next; this lists each such record and fails."""
import pathlib
import re
import sys

RECORD = re.compile(r"^extern\s+(?!const\b)[\w:<>, ]+?\s+(\w+)\s*;", re.M)


def body_of(path: pathlib.Path, function: str) -> str:
    text = path.read_text(encoding="utf-8")
    start = text.index(f"void {function}() {{")
    end = text.index("\n}\n", start)
    return text[start:end]


def main(root: pathlib.Path) -> int:
    reset = body_of(root / "tests/support/headless.cpp", "ResetModuleStates")
    reset += body_of(root / "src/platform/terminal/page.cpp", "StartHeadless")
    missing = []
    for header in sorted((root / "src").rglob("*.h")):
        for name in RECORD.findall(header.read_text(encoding="utf-8")):
            if not re.search(rf"^\s*{name}\s*=", reset, re.M):
                missing.append(f"{header.relative_to(root)}: {name} is not reset by the test driver")
    for line in missing:
        print(line)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
