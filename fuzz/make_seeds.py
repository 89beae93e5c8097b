#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: the shipped templates (sample budget,
new registry, help file), small fixtures that reach the corners the templates do not
(damaged headers, term items, short and overlong files), lines of the help texts for the
bunching, and whole-program inputs packing a registry, a budget, a help file and keys.

usage: make_seeds.py <templates directory> <source directory> <output directory>"""
import pathlib
import random
import struct
import sys


def budget(state, year, items, name=b"FUZZ.BGT"):
    data = name.ljust(12, b" ") + struct.pack("<hh", state, year) + b"VELv3.03"
    data += b"Smith".ljust(96, b" ")
    for purpose, quantity, first, last, cents, kind in items:
        data += purpose.ljust(13, b" ")[:13] + struct.pack("<hhhf", quantity, first, last, cents) + kind
    return data


def registry(names, settings=0, display=0xF0, count=None):
    header = bytearray(17)
    header[3], header[11] = settings, display
    header[12:14] = struct.pack("<H", len(names) if count is None else count)
    return bytes(header) + b"".join(n.ljust(8, b" ")[:8] for n in names)


def budget_fixtures():
    rent = (b"Rent", 12, 1, 0, 125000.0, b"R")
    loan = (b"Car loan", 9, 1, 9, 31000.5, b"T")
    yearly = (b"Insurance", 1, 0, 40, 90000.0, b"T")
    return {
        "empty": budget(3, 2027, []),
        "recurring": budget(7, 2027, [rent]),
        "term": budget(7, 2026, [loan, yearly]),
        "week53": budget(7, 2026, [(b"Gas", 53, 1, 0, 4000.0, b"R"), (b"Spill", 4, 50, 53, 800.0, b"T")]),
        "bad-state": budget(99, 2027, [rent, loan]),
        "no-calendar": budget(7, 1200, [rent]),
        "paged-income": budget(7, 2027, [(b"Loan %d" % i, 2, i, i + 20, 1000.0 * i, b"T") for i in range(1, 31)]),
        "partial-record": budget(7, 2027, [rent])[:-7],
        "short": budget(3, 2027, [])[:60],
        "control-bytes": budget(7, 2027, [(bytes(range(1, 14)), 2, 1, 0, 1.0, b"R"),
                                          (b"\x1b]0;x\x07#", 2, 1, 0, -5.0, b"T")]),
    }


def registry_fixtures():
    return {
        "empty": registry([]),
        "two": registry([b"EXAMPLE", b"ABC2027A"], settings=128 + 16 + 3),
        "count-too-high": registry([b"EXAMPLE"], count=9),
        "trailing-bytes": registry([b"EXAMPLE"]) + b"xyz",
        "short-header": registry([])[:13],
        "unsafe-name": registry([b"../ETC", b"A/B"]),
    }


def program_input(registry_bytes, budget_bytes, help_bytes, keys):
    return (struct.pack("<HHH", len(registry_bytes), len(budget_bytes), len(help_bytes)) +
            registry_bytes + budget_bytes + help_bytes + bytes(keys))


def main():
    templates, source, out = (pathlib.Path(a) for a in sys.argv[1:4])
    sample = (templates / "BUDGETS/EXAMPLE.BGT").read_bytes()
    new_registry = (templates / "REGISTRY.BGT").read_bytes()
    help_file = (templates / "PROGRAM/VELHELP.TXT").read_bytes()

    def write(target, name, data):
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)

    write("budget_file", "sample", sample)
    for name, data in budget_fixtures().items():
        write("budget_file", name, data)
    for golden in sorted((source / "tests/golden").glob("cli_*")):
        write("import_readers", golden.name, golden.read_bytes())
    write("import_readers", "quoted", b'kind,purpose\r\n"a ""b"", c",\n"two\nlines"\r\n')
    write("import_readers", "unclosed", b'{"items": [{"purpose": "\\u00e9\\ud83d\\ude00"}, "open')
    write("registry", "template", new_registry)
    for name, data in registry_fixtures().items():
        write("registry", name, data)
    write("help_file", "template", help_file)
    write("help_file", "truncated", help_file[: len(help_file) // 2] + help_file[-4:])

    lines = []
    for text in sorted((source / "data/help").glob("*.txt")):
        lines += [l.encode("cp437", "replace") for l in text.read_text(encoding="utf-8").splitlines() if l]
    for i, line in enumerate(lines[:40]):
        write("bunch", f"line{i}", line)
    write("bunch", "runs", b"a" * 300 + b"\xff" * 20 + bytes(range(256)))

    # Printer streams: both makes' set-up, text with emphasis and underline, form feeds.
    write("printer_stream", "epson", b"\x1b@\x1bO\x1b2\x1bC\x00\x0b\x1bx\x01\x1bk\x00\x1bP\x1bp\x00"
          + b"  File EXAMPLE.BGT\x1bE bold\x1bF\x1b-\x01under\x1b-\x00\r\n" * 70 + b"\x0c")
    write("printer_stream", "proprinter", b"\x1b@\x1b:\x1bE12 pitch\x1bF\r\n\x0f condensed \x12\x1bW\x01wide\r\n\x0c")
    # Graphics commands: a box, a fill inside it, a circle, lines, a glyph.
    write("graphics", "chart", bytes([3, 10, 0, 20, 0, 200, 0, 100, 0, 1, 2, 5, 0, 5, 0, 100, 2, 150, 0, 1,
                                      4, 50, 0, 40, 0, 0, 0, 0, 0, 0, 2, 0x88, 0x22,
                                      5, 0x40, 1, 100, 0, 0, 0, 0, 0, 1, 60,
                                      0, 0, 0, 0, 0, 0x7F, 2, 199, 0, 1, 0xF0, 0xF0, 7, 0, 0, 0, 0, 0, 0, 0, 3, 5, 65]))

    generator = random.Random(20261224)
    sample_registry = registry([b"EXAMPLE"], settings=128 + 64)  # first display off
    for i in range(6):
        keys = [generator.randrange(256) for _ in range(300)]
        write("program", f"sample{i}", program_input(sample_registry, sample, help_file, keys))
    write("program", "first-use", program_input(new_registry, sample, help_file, [72] * 40))
    write("program", "no-registry", program_input(b"", sample, b"", [generator.randrange(256) for _ in range(100)]))
    write("program", "damaged", program_input(registry([b"EXAMPLE"], count=3), budget_fixtures()["bad-state"],
                                              help_file[:900], [generator.randrange(256) for _ in range(200)]))


if __name__ == "__main__":
    main()
