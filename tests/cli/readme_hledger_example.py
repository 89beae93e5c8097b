#!/usr/bin/env python3
"""The README's plan-against-actuals examples reproduce, week by week and paycheck by
paycheck: the sample's rules exported, the README's actual journal beside them, hledger's
strict check passes and its budget report is the README's, line for line (hledger's
trailing blanks aside).
    readme_hledger_example.py SOURCE_DIR ZBUDGET"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

source, program = sys.argv[1], os.path.abspath(sys.argv[2])
if shutil.which("hledger") is None:
    print("hledger is not installed")
    sys.exit(77)
lines = open(os.path.join(source, "README.md"), encoding="utf-8").read().split("\n")


def block(first, blank_lines=False):
    """The indented block of the README whose first line is `first`, unindented; with
    blank_lines, blank lines do not end it (a journal's entries)."""
    start = lines.index("    " + first)
    end = start
    while end < len(lines) and (lines[end].startswith("    ") or (blank_lines and lines[end] == "")):
        end += 1
    while lines[end - 1] == "":
        end -= 1
    return [line[4:] for line in lines[start:end]]


def run(command, directory):
    done = subprocess.run(command, cwd=directory, capture_output=True, text=True,
                          env=dict(os.environ, LC_ALL="C.UTF-8", COLUMNS="200"))
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)}: status {done.returncode}\n{done.stdout}{done.stderr}")
    return done.stdout


with tempfile.TemporaryDirectory() as scratch:
    run([program, "--data", os.path.join(scratch, "data"), "export", "example", "--format", "rules",
         "-o", "plan.journal"], scratch)
    with open(os.path.join(scratch, "actual.journal"), "w", encoding="utf-8") as actual:
        actual.write("\n".join(block("include plan.journal", blank_lines=True)) + "\n")
    run(["hledger", "-f", "actual.journal", "check", "--strict"], scratch)
    report = block("hledger -f actual.journal balance --budget --depth 1 --no-total \\")
    words = shlex.split(" ".join(line.rstrip("\\") for line in report))
    shown = [line.rstrip() for line in run(words, scratch).rstrip("\n").split("\n")]
    wanted = block("Budget performance in 2027-01-03..2027-01-16:", blank_lines=True)
    if shown != wanted:
        sys.exit("hledger shows\n" + "\n".join(shown) + "\nthe README\n" + "\n".join(wanted))

    # The paydays: each paycheck's goal in a column of its own.
    run([program, "--data", os.path.join(scratch, "data"), "export", "example", "--format", "rules",
         "--paydays", "biweekly:2027-01-08", "-o", "paydays.journal"], scratch)
    with open(os.path.join(scratch, "actual.journal"), "w", encoding="utf-8") as actual:
        actual.write("\n".join(block("include paydays.journal", blank_lines=True)) + "\n")
    run(["hledger", "-f", "actual.journal", "check", "--strict"], scratch)
    report = block("hledger -f actual.journal balance --budget --no-total \\")
    words = shlex.split(" ".join(line.rstrip("\\") for line in report))
    shown = [line.rstrip() for line in run(words, scratch).rstrip("\n").split("\n")]
    wanted = block("Budget performance in 2027-01-08..2027-02-04:", blank_lines=True)
    if shown != wanted:
        sys.exit("hledger shows\n" + "\n".join(shown) + "\nthe README\n" + "\n".join(wanted))
print("the README's hledger examples: ok")
