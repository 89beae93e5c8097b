# Bash completion for zbudget: subcommands, options and their values, and the names of the
# budgets in the data directory (from `zbudget list --names`, asked only of a data
# directory that exists, so completing never makes one).

_zbudget_subcommands="list show export import print graph copy delete rename paydays help"

# The options of a subcommand ("" for the launcher's own); after a subcommand the
# launcher's shared options are offered too.
_zbudget_options() {
    case $1 in
        "") echo "--data --lpt1 --lpt2 --paper --graphics --help -h --version -V" ;;
        list) echo "--format --output -o --names --help -h" ;;
        show) echo "--week --quarter --format --output -o --paydays --balance --journal --help -h" ;;
        export) echo "--format --output -o --paydays --help -h" ;;
        import) echo "--year --format --owner --replace --help -h" ;;
        print) echo "--weeks --output -o --compact --verbose --help -h" ;;
        graph) echo "--quarter --output -o --help -h" ;;
        copy) echo "--year --owner --help -h" ;;
        delete) echo "--yes --help -h" ;;
        rename) echo "--help -h" ;;
        paydays) echo "--output -o --help -h" ;;
        help) echo "--help -h" ;;
    esac
}
_zbudget_shared_options="--data --lpt1 --lpt2 --paper"
# The options that take a value (the next word, or the rest of the word after "=").
_zbudget_valued=" --data --lpt1 --lpt2 --paper --graphics --format --output -o --week --quarter --year --owner --weeks --paydays --balance --journal "

# The budget names of the data directory the command line names, else the default one.
_zbudget_budgets() {
    local program=$1 data=$2
    [[ $program == "~/"* ]] && program=$HOME/${program:2}
    [[ $data == "~/"* ]] && data=$HOME/${data:2}
    if [[ -z $data ]]; then
        if [[ $XDG_DATA_HOME == /* ]]; then data=$XDG_DATA_HOME/zbudget
        else data=$HOME/.local/share/zbudget; fi
    fi
    [[ -f $data/REGISTRY.BGT ]] || return
    "$program" --data "$data" list --names 2>/dev/null
}

# The budget names that begin with the word being typed, in any case (the program takes
# names in any case).
_zbudget_budgets_matching() {
    local name typed=${cur,,}
    while IFS= read -r name; do
        [[ -n $name && ${name,,} == "$typed"* ]] && COMPREPLY+=("$name")
    done < <(_zbudget_budgets "$@")
}

# Files and folders, shown and quoted as file names; one a line, so that a name with a
# blank or a wildcard stays one name.
_zbudget_files() {
    compopt -o filenames 2>/dev/null
    mapfile -t -O ${#COMPREPLY[@]} COMPREPLY < <(compgen "$1" -- "$cur")
}

_zbudget() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev="" word data="" subcommand="" positional=0 i
    # "--name=value" arrives as three words when "=" breaks words.
    if [[ $cur == "=" ]]; then cur=""; fi
    if ((COMP_CWORD > 0)); then prev=${COMP_WORDS[COMP_CWORD - 1]}; fi
    if [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then prev=${COMP_WORDS[COMP_CWORD - 2]}; fi
    if [[ ${COMP_WORDS[COMP_CWORD]} == "=" ]]; then prev=${COMP_WORDS[COMP_CWORD - 1]}; fi

    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ ${COMP_WORDS[i + 1]} == "=" ]]; then
            [[ $word == --data ]] && data=${COMP_WORDS[i + 2]}
            ((i += 2))
        elif [[ $_zbudget_valued == *" $word "* ]]; then
            [[ $word == --data ]] && data=${COMP_WORDS[i + 1]}
            ((i++))
        elif [[ $word == --data=* ]]; then
            data=${word#--data=}
        elif [[ $word == -- ]]; then
            :
        elif [[ $word != -* ]]; then
            if [[ -z $subcommand ]]; then subcommand=$word; else ((positional++)); fi
        fi
    done

    COMPREPLY=()
    case $prev in
        --data) _zbudget_files -d; return ;;
        --lpt1 | --lpt2) COMPREPLY=($(compgen -W "pdf system" -- "$cur")); _zbudget_files -f; return ;;
        --paper) COMPREPLY=($(compgen -W "letter a4" -- "$cur")); return ;;
        --graphics) COMPREPLY=($(compgen -W "sixel kitty iterm text" -- "$cur")); return ;;
        --quarter) COMPREPLY=($(compgen -W "1 2 3 4" -- "$cur")); return ;;
        --output | -o | --journal) _zbudget_files -f; return ;;
        --paydays) COMPREPLY=($(compgen -W "weekly biweekly: semimonthly: monthly: stored" -- "$cur")); return ;;
        --format)
            case $subcommand in
                export) COMPREPLY=($(compgen -W "csv json ics journal rules" -- "$cur")) ;;
                import) COMPREPLY=($(compgen -W "csv json" -- "$cur")) ;;
                *) COMPREPLY=($(compgen -W "text csv json" -- "$cur")) ;;
            esac
            return ;;
        --week | --year | --owner | --weeks | --balance) return ;;
    esac

    if [[ $cur == -* ]]; then
        local options
        if [[ -z $subcommand ]]; then options=$(_zbudget_options "")
        elif [[ $subcommand == help ]]; then options=$(_zbudget_options help)
        else options="$(_zbudget_options "$subcommand") $_zbudget_shared_options"; fi
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    case $subcommand in
        "") COMPREPLY=($(compgen -W "$_zbudget_subcommands" -- "$cur")) ;;
        help) ((positional == 0)) && COMPREPLY=($(compgen -W "$_zbudget_subcommands" -- "$cur")) ;;
        list) ;;
        import)
            if ((positional == 0)); then
                _zbudget_budgets_matching "${COMP_WORDS[0]}" "$data"
            elif ((positional == 1)); then
                _zbudget_files -f
            fi ;;
        *)
            ((positional == 0)) && _zbudget_budgets_matching "${COMP_WORDS[0]}" "$data" ;;
    esac
}
complete -F _zbudget zbudget
