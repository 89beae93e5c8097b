#!/usr/bin/env python3
"""Every module record of src is put back to its start by the test driver, so that no
test carries its state into the next; this lists each record that is not and fails.

- A record a header declares `extern` is assigned in ResetModuleStates
  (tests/support/headless.cpp) or, for the platform's own, in StartHeadless.
- A record of the platform's own files (a variable at namespace scope in a .cpp file of
  src/platform) is named in StartHeadless or in a function StartHeadless calls (the one
  reset list), or says beside it, in a comment on its line or the line above, why it is
  "kept across runs" (a loaded library, how the process was started). A function's own
  static variable in the platform must say so too, as no reset list can reach it.
Being named in a reset function is what is checked, not that every field is restored."""
import pathlib
import re
import sys

RECORD = re.compile(r"^extern\s+(?!const\b)[\w:<>, ]+?\s+(\w+)\s*;", re.M)
KEPT = "kept across runs"
# Words that begin a line at namespace scope that declares no variable.
NOT_VARIABLES = re.compile(
    r"(const|constexpr|using|namespace|return|typedef|extern|static_assert|template|struct|class|enum|union|"
    r"friend|inline|static\s+const|static\s+constexpr)\b")
FUNCTION_POINTER = re.compile(r"\(\s*\*\s*(\w+)\s*\)")
LAST_NAME = re.compile(r"(\w+)\s*(?:\[[^\]]*\])?\s*(?:=.*|\{.*\}?)?;?\s*$")
FUNCTION_STATIC = re.compile(r"^\s+static\s+(?!const\b|constexpr\b)[\w:<>, ]+?\s+(\w+)\s*[{=;(]", re.M)


def body_at(text: str, start: int) -> str:
    """The text from `start` to the brace that closes the first one after it."""
    depth = 0
    for end in range(text.index("{", start), len(text)):
        depth += {"{": 1, "}": -1}.get(text[end], 0)
        if depth == 0:
            return text[start:end + 1]
    raise ValueError(f"no closing brace after {start}")


def body_of(path: pathlib.Path, function: str) -> str:
    text = path.read_text(encoding="utf-8")
    return body_at(text, text.index(f"void {function}() {{"))


def code_of(line: str) -> str:
    return line.split("//", 1)[0].rstrip()


def namespace_variables(text: str):
    """(name, line index) of each variable a .cpp file defines at namespace scope: the
    sources do not indent inside a namespace, so these are the lines at column 0."""
    lines = text.split("\n")
    for index, line in enumerate(lines):
        code = code_of(line)
        if not code or code[0] in " \t#}/{" or NOT_VARIABLES.match(code) or code.startswith('extern "C"'):
            continue
        pointer = FUNCTION_POINTER.search(code)
        if pointer and "(" in code[:pointer.start()]:
            pointer = None  # a function taking a function pointer
        before_value = code.split("=", 1)[0]
        if not pointer and "(" in before_value:
            continue  # a function, declared or defined
        if "=" not in code and not code.endswith(";"):
            continue
        name = pointer.group(1) if pointer else (LAST_NAME.search(before_value if "=" in code else code) or [None, None])[1]
        if name:
            yield name, index


def reset_list(root: pathlib.Path) -> str:
    """StartHeadless and every function of the platform it calls."""
    sources = {path: path.read_text(encoding="utf-8") for path in (root / "src/platform").rglob("*.cpp")}
    start = body_of(root / "src/platform/terminal/page.cpp", "StartHeadless")
    bodies = [start]
    for called in sorted(set(re.findall(r"\b(\w+)\s*\(", start))):
        if called in ("for", "if", "while", "switch", "return", "static_cast", "sizeof"):
            continue
        # A definition begins at column 0: "void Name(...) {".
        definition = re.compile(rf"^[A-Za-z][\w:<>&\* ]*\b{called}\s*\([^;{{]*\)\s*\{{", re.M)
        for text in sources.values():
            for found in definition.finditer(text):
                bodies.append(body_at(text, found.start()))
    return "\n".join(bodies)


def main(root: pathlib.Path) -> int:
    reset = body_of(root / "tests/support/headless.cpp", "ResetModuleStates")
    reset += body_of(root / "src/platform/terminal/page.cpp", "StartHeadless")
    missing = []
    declared = set()
    for header in sorted((root / "src").rglob("*.h")):
        for name in RECORD.findall(header.read_text(encoding="utf-8")):
            declared.add(name)
            if not re.search(rf"^\s*{name}\s*=", reset, re.M):
                missing.append(f"{header.relative_to(root)}: {name} is not reset by the test driver")

    platform_reset = reset_list(root)
    for source in sorted((root / "src/platform").rglob("*.cpp")):
        text = source.read_text(encoding="utf-8")
        lines = text.split("\n")
        where = source.relative_to(root)
        for name, index in namespace_variables(text):
            if name in declared:
                continue
            said = lines[index] + (lines[index - 1] if index > 0 else "")
            if KEPT in said.lower() or re.search(rf"\b{name}\b", platform_reset):
                continue
            missing.append(f"{where}:{index + 1}: {name} is neither reset by StartHeadless nor kept across runs")
        for found in FUNCTION_STATIC.finditer(text):
            index = text.count("\n", 0, found.start())
            said = lines[index] + (lines[index - 1] if index > 0 else "")
            if KEPT not in said.lower():
                missing.append(f"{where}:{index + 1}: the static {found.group(1)} does not say why it is kept across runs")
    for line in missing:
        print(line)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")))
