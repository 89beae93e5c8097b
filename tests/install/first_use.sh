# Sourced by the install tests: a first use of an installed zbudget, as a new user makes
# it, from a folder of its own: a new data directory, the sample listed and shown, a PDF
# printed and a graph drawn. Stops with a message at the first thing that goes wrong.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Every helper program the build made beside zbudget (zbudget-*) is in LIBEXEC.
has_helpers() {
    local build=$1 libexec=$2 helper
    for helper in "$build"/zbudget-*; do
        [ -f "$helper" ] && [ -x "$helper" ] || continue
        [ -x "$libexec/$(basename "$helper")" ] || fail "no $(basename "$helper") in $libexec"
    done
}

first_use() {
    local program=$1 scratch=$2
    local data=$scratch/data
    [ -x "$program" ] || fail "$program is not an installed program"
    (cd "$scratch" && "$program" --data "$data" list) > "$scratch/list.txt" || fail "list failed"
    grep -q '^EXAMPLE ' "$scratch/list.txt" || fail "list shows no sample: $(cat "$scratch/list.txt")"
    for file in REGISTRY.BGT BACKUP/REGISTRY.BAK BUDGETS/EXAMPLE.BGT PROGRAM/VELHELP.TXT; do
        [ -s "$data/$file" ] || fail "the new data directory has no $file"
    done
    (cd "$scratch" && "$program" --data "$data" show example) > "$scratch/show.txt" || fail "show failed"
    grep -q 'ZERO-BASE BUDGET REQUIREMENTS' "$scratch/show.txt" || fail "show printed: $(head -3 "$scratch/show.txt")"
    (cd "$scratch" && "$program" --data "$data" print example --compact -o sample.pdf) || fail "print failed"
    [ "$(head -c 5 "$scratch/sample.pdf")" = "%PDF-" ] || fail "print wrote no PDF"
    (cd "$scratch" && "$program" --data "$data" graph example -o sample.png) || fail "graph failed"
    [ "$(head -c 4 "$scratch/sample.png" | od -An -tx1 | tr -d ' ')" = "89504e47" ] || fail "graph wrote no PNG"
}
