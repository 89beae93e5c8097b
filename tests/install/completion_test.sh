#!/usr/bin/env bash
# The shell completions: bash offers the program's subcommands (every one, and none it
# does not have), the options and their values, and the budgets of the data directory
# the command line names, in any case, without making a data directory that is not there.
# Zsh (through a pseudo-terminal, zsh_complete.zsh) and fish, where installed, offer the
# subcommands, a budget name and export's formats too. All three offer exactly the
# options the program's option tables give each subcommand (option_table, built from them).
#   completion_test.sh SOURCE_DIR PROGRAM OPTION_TABLE
set -uo pipefail
source_dir=$1 program=$(realpath "$2") option_table_program=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

source "$source_dir/completions/zbudget.bash"

# What bash offers for a command line whose last word is being typed, sorted, on one line.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _zbudget zbudget "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
    local want=$1
    shift
    local got
    got=$(offered "$@")
    [ "$got" = "$want" ] || fail "'$*': offered '$got', wanted '$want'"
}

# The subcommands are the program's own: each is one it takes, and every one in its
# help is offered.
subcommands=$(offered "$program" "")
for word in $subcommands; do
    if [ "$word" = help ]; then
        "$program" help > /dev/null 2>&1 || fail "offers help, which the program does not take"
    else
        "$program" "$word" --help > /dev/null 2>&1 || fail "offers $word, which the program does not take"
    fi
done
# The help's table of subcommands ("  list   the budgets") and its usage lines
# ("       zbudget help [SUBCOMMAND]").
for word in $("$program" --help | sed -n -e 's/^  \([a-z][a-z]*\)\( .*\)\{0,1\}$/\1/p' \
                                        -e 's/^ *zbudget \([a-z][a-z]*\)\( .*\)\{0,1\}$/\1/p'); do
    [[ " $subcommands " == *" $word "* ]] || fail "does not offer the subcommand $word"
done

# Every option of a subcommand's usage lines is offered after the subcommand.
for word in $subcommands; do
    [ "$word" = help ] && continue
    options=" $(offered "$program" "$word" --) "
    for option in $("$program" "$word" --help | awk 'NR == 1 || /^      / { print; next } { exit }' |
                    grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
        [[ $options == *" $option "* ]] || fail "'zbudget $word --' does not offer $option"
    done
done

"$program" --data "$scratch/data" list > /dev/null || fail "cannot make a data directory"
data=$scratch/data

# The options of each place ("-": before a subcommand), as the program's tables give
# them, and the command line that asks for them there.
sorted_words() { tr ' ' '\n' | grep -v '^$' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'; }
mapfile -t option_table < <("$option_table_program")
[ ${#option_table[@]} -gt 2 ] || fail "no option table from $option_table_program"
asking_line() {
    case $1 in
        -) echo "" ;;
        help | list) echo "$1" ;;
        *) echo "$1 EXAMPLE" ;;
    esac
}
# Each shell's completions for one line, sorted, against the table: "SHELL OFFERED..." per place.
check_options() {
    local shell=$1 offer=$2 entry place options line
    for entry in "${option_table[@]}"; do
        read -r place options <<< "$entry"
        line=$(asking_line "$place")
        got=$($offer "$line" | sorted_words)
        want=$(sorted_words <<< "$options")
        [ "$got" = "$want" ] || fail "$shell offers '$got' for 'zbudget $line -', the program takes '$want'"
    done
}
bash_options() { read -ra words <<< "$1"; offered "$program" "${words[@]}" -; }
check_options bash bash_options
expect "show" "$program" sh
expect "--paper" "$program" --pa
expect "a4 letter" "$program" --paper ""
expect "a4" "$program" --paper "=" a
expect "iterm kitty sixel text" "$program" --data "$data" --graphics ""
expect "csv json text" "$program" show EXAMPLE --format ""
expect "csv ics journal json rules" "$program" export EXAMPLE --format ""
expect "csv json" "$program" import NEW items.csv --format ""
expect "--compact" "$program" print EXAMPLE --co
expect "1 2 3 4" "$program" graph EXAMPLE --quarter ""
expect "" "$program" show EXAMPLE --week ""
mkdir "$scratch/folder" "$scratch/two words*"
expect "$scratch/folder" "$program" --data "$scratch/fol"
COMP_WORDS=("$program" graph EXAMPLE -o "$scratch/tw")
COMP_CWORD=4
COMPREPLY=()
_zbudget zbudget 2> /dev/null
[ "${#COMPREPLY[@]}" = 1 ] && [ "${COMPREPLY[0]}" = "$scratch/two words*" ] ||
    fail "a file name with a blank and a star: offered ${#COMPREPLY[@]} words: ${COMPREPLY[*]}"
expect "$scratch/folder" "$program" graph EXAMPLE -o "$scratch/fol"
expect "EXAMPLE" "$program" --data "$data" show ""
expect "EXAMPLE" "$program" --data="$data" export ""
expect "EXAMPLE" "$program" --data = "$data" export ""
expect "EXAMPLE" "$program" print --compact --data "$data" E
expect "EXAMPLE" "$program" --data "$data" show ex
expect "EXAMPLE" "$program" --data "$data" import eXa
expect "" "$program" --data "$data" show EXAMPLE ""
expect "graph" "$program" help gr
expect "" "$program" --data "$scratch/missing" show ""
[ ! -e "$scratch/missing" ] || fail "completing made the data directory $scratch/missing"

# Zsh and fish call the program by its name.
mkdir "$scratch/bin"
ln -s "$program" "$scratch/bin/zbudget"
if command -v zsh > /dev/null; then
    zsh -n "$source_dir/completions/_zbudget" || fail "zsh cannot read _zbudget"
    mkdir "$scratch/zsh"
    zsh_offers() {
        PATH=$scratch/bin:$PATH HOME=$scratch zsh -f "$source_dir/tests/install/zsh_complete.zsh" \
            "$source_dir/completions" "$scratch/zsh" "$1" | tr '\n' ' ' | sed 's/ $//'
    }
    got=$(zsh_offers "zbudget ")
    [ "$got" = "$(echo $subcommands | tr ' ' '\n' | sort | tr '\n' ' ' | sed 's/ $//')" ] ||
        fail "zsh offers '$got' as the subcommands"
    got=$(zsh_offers "zbudget print --data $data --compact ")
    [ "$got" = "EXAMPLE" ] || fail "zsh offers '$got' for a budget name"
    got=$(zsh_offers "zbudget export EXAMPLE --format=")
    [ "$got" = "$(offered "$program" export EXAMPLE --format "")" ] || fail "zsh offers '$got' for export's formats"
    got=$(zsh_offers "zbudget --data $data show ex")
    [ "$got" = "EXAMPLE" ] || fail "zsh offers '$got' for a budget name typed in small letters"
    zsh_options() { zsh_offers "zbudget $1 -"; }
    check_options zsh zsh_options
fi
if command -v fish > /dev/null; then
    fish --no-execute "$source_dir/completions/zbudget.fish" || fail "fish cannot read zbudget.fish"
    fish_offers() {
        PATH=$scratch/bin:$PATH HOME=$scratch fish -c "source '$source_dir/completions/zbudget.fish'; complete -C '$1'" |
            cut -f1 | sort | tr '\n' ' ' | sed 's/ $//'
    }
    got=$(fish_offers "zbudget gr")
    [ "$got" = "graph" ] || fail "fish offers '$got' for 'zbudget gr'"
    got=$(fish_offers "zbudget --data $data show ")
    [ "$got" = "EXAMPLE" ] || fail "fish offers '$got' for a budget name"
    got=$(fish_offers "zbudget export EXAMPLE --format ")
    [ "$got" = "csv ics journal json rules" ] || fail "fish offers '$got' for export's formats"
    got=$(fish_offers "zbudget --data $data show ex")
    [ "$got" = "EXAMPLE" ] || fail "fish offers '$got' for a budget name typed in small letters"
    fish_options() { fish_offers "zbudget $1 -"; }
    check_options fish fish_options
fi

[ $failures -eq 0 ] && echo "completions: ok"
exit $((failures > 0))
