# Fish completion for zbudget: subcommands, options and their values, and the names of the
# budgets in the data directory (from `zbudget list --names`, asked only of a data
# directory that exists, so completing never makes one).

set -l subcommands list show export import print graph copy delete rename paydays help

function __zbudget_budgets
    set -l tokens (commandline -opc)
    set -l data
    for i in (seq 2 (count $tokens))
        switch $tokens[$i]
            case '--data=*'
                set data (string replace -- '--data=' '' $tokens[$i])
            case --data
                set -l next (math $i + 1)
                test $next -le (count $tokens); and set data $tokens[$next]
        end
    end
    set data (string replace -r '^~/' "$HOME/" -- "$data")
    if test -z "$data"
        if string match -q '/*' -- "$XDG_DATA_HOME"
            set data $XDG_DATA_HOME/zbudget
        else
            set data $HOME/.local/share/zbudget
        end
    end
    test -f "$data/REGISTRY.BGT"; or return
    $tokens[1] --data "$data" list --names 2>/dev/null
end

# The words typed so far that are no option and no option's value.
function __zbudget_words
    set -l tokens (commandline -opc)
    set -l skip 0
    for token in $tokens[2..-1]
        if test $skip -eq 1
            set skip 0
            continue
        end
        switch $token
            case --data --lpt1 --lpt2 --paper --graphics --format --output -o --week --quarter --year --owner --weeks --paydays --balance --journal
                set skip 1
            case '-*'
            case '*'
                echo $token
        end
    end
end

# The first word after the program that is no option.
function __zbudget_subcommand
    set -l words (__zbudget_words)
    test (count $words) -ge 1; or return 1
    echo $words[1]
end

# True while word N after the program (the subcommand is word 1) is being typed by one
# of the subcommands named after N.
function __zbudget_typing_word
    set -l words (__zbudget_words)
    test (count $words) -eq $argv[1]; or return 1
    contains -- $words[1] $argv[2..-1]
end

complete -c zbudget -f
complete -c zbudget -n "not __zbudget_subcommand" -a "$subcommands"
complete -c zbudget -n "__fish_seen_subcommand_from help" -a "$subcommands"
complete -c zbudget -n "__zbudget_typing_word 1 show export import print graph copy delete rename paydays" \
    -a "(__zbudget_budgets)" -d budget
complete -c zbudget -n "__zbudget_typing_word 2 import" -F

# The launcher's options; the shared ones may stand after every subcommand but help.
set -l shared "not __fish_seen_subcommand_from help"
complete -c zbudget -n $shared -l data -r -a "(__fish_complete_directories)" -d "the data directory"
complete -c zbudget -n $shared -l lpt1 -r -a "pdf system" -d "where printer port LPT1 prints"
complete -c zbudget -n $shared -l lpt2 -r -a "pdf system" -d "where printer port LPT2 prints"
complete -c zbudget -n $shared -l paper -x -a "letter a4" -d "page size of the PDF files"
complete -c zbudget -n "not __zbudget_subcommand" -l graphics -x -a "sixel kitty iterm text" -d "how graphs are shown"
complete -c zbudget -l help -s h -d "show the help and end"
complete -c zbudget -n "not __zbudget_subcommand" -l version -s V -d "show the version and end"

complete -c zbudget -n "__fish_seen_subcommand_from list show" -l format -x -a "text csv json" -d "output format"
complete -c zbudget -n "__fish_seen_subcommand_from export" -l format -x -a "csv json ics journal rules" -d "output format"
complete -c zbudget -n "__fish_seen_subcommand_from import" -l format -x -a "csv json" -d "input format"
complete -c zbudget -n "__fish_seen_subcommand_from list show export print graph paydays" -s o -l output -r -F -d "write to FILE"
complete -c zbudget -n "__fish_seen_subcommand_from list" -l names -d "only the names, one a line"
complete -c zbudget -n "__fish_seen_subcommand_from show" -l week -x -d "the cross-section of week N"
complete -c zbudget -n "__fish_seen_subcommand_from show graph" -l quarter -x -a "1 2 3 4" -d "only quarter Q"
complete -c zbudget -n "__fish_seen_subcommand_from import copy" -l year -x -d "the year"
complete -c zbudget -n "__fish_seen_subcommand_from import copy" -l owner -x -d "the owner's names"
complete -c zbudget -n "__fish_seen_subcommand_from import" -l replace -d "replace the items"
complete -c zbudget -n "__fish_seen_subcommand_from print" -l compact -d "the compact printouts"
complete -c zbudget -n "__fish_seen_subcommand_from print" -l verbose -d "with every cross-section"
complete -c zbudget -n "__fish_seen_subcommand_from print" -l weeks -x -d "the cross-sections of these weeks"
complete -c zbudget -n "__fish_seen_subcommand_from delete" -l yes -d "delete without asking"
complete -c zbudget -n "__fish_seen_subcommand_from show export" -l paydays -x -a "weekly biweekly: semimonthly: monthly: stored" -d "the plan by these paydays"
complete -c zbudget -n "__fish_seen_subcommand_from show" -l balance -x -d "the real balance at the end of --week"
complete -c zbudget -n "__fish_seen_subcommand_from show" -l journal -r -F -d "the balance read from this hledger journal"
complete -c zbudget -n "__zbudget_typing_word 2 paydays" -a "weekly biweekly: semimonthly: monthly:" -d schedule
