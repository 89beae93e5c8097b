#!/usr/bin/env python3
"""Prints the options the program takes, read from its option tables, one line a place:
"-" for the launcher's own, then each subcommand's name; after it the options offered
there, sorted: the long names and the letters, and after a subcommand the launcher's
shared options. The completion test holds every shell's completions to these lines.
    option_table.py SOURCE_DIR"""
import re
import sys

source = sys.argv[1]
arguments = open(f"{source}/src/cli/arguments.cpp", encoding="utf-8").read()
launcher = open(f"{source}/src/main/launcher.cpp", encoding="utf-8").read()

RULE = re.compile(r"""(?:Valued|Bare)\("(\w+)"(?:, '(\w)')?\)|\{"(\w+)", '(\w)', (?:true|false)\}""")


def words(rules):
    found = []
    for long_name, letter, other_name, other_letter in RULE.findall(rules):
        found.append("--" + (long_name or other_name))
        if letter or other_letter:
            found.append("-" + (letter or other_letter))
    return found


def braced(text, name):
    """The initialiser of `name` in `text`, up to the brace that closes it."""
    start = text.index("{", text.index(name))
    depth = 0
    for end in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[end], 0)
        if depth == 0:
            return text[start:end + 1]
    raise ValueError(name)


shared = words(braced(launcher, "kSharedOptions ="))
print("- " + " ".join(sorted(words(braced(launcher, "kLauncherOptions =")))))
# Every subcommand also takes what SubcommandOptions adds to its row (--help, -h).
added = words(re.search(r"options\.push_back\((\{.*?\})\);", arguments).group(1))
table = braced(arguments, "table =")
for name, rules in re.findall(r'\{"(\w+)", (\{[^{}]*(?:\{[^{}]*\}[^{}]*)*\})\}', table):
    print(name + " " + " ".join(sorted(set(words(rules) + added + shared))))
print("help " + " ".join(sorted(added)))
