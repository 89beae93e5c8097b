#!/usr/bin/env zsh
# Prints the matches zsh's completion system offers for a command line, one a line:
# an interactive zsh on a pseudo-terminal (zpty) loads the completions of FOLDER,
# receives the line and a Tab, and every match passed to compadd is noted in a file.
#   zsh_complete.zsh FOLDER SCRATCH "command line"
folder=$1 scratch=$2 line=$3
zmodload zsh/zpty || exit 2
: > $scratch/matches
rm -f $scratch/ready $scratch/done
zpty shell zsh -f -i
zpty -w shell "PROMPT=; fpath=($folder \$fpath); autoload -Uz compinit; compinit -u -d $scratch/compdump"
zpty -w shell "compadd() { local -a hits; builtin compadd -O hits \"\$@\"; print -rl -- \$hits >> $scratch/matches; builtin compadd \"\$@\" }"
zpty -w shell "zstyle ':completion:*' menu no; print -r ready > $scratch/ready"
for i in {1..100}; do [[ -f $scratch/ready ]] && break; sleep 0.1; done
: > $scratch/matches
# The line, a Tab, then (once the completion is done) the line erased and a marker.
zpty -w -n shell "$line"$'\t'
zpty -w -n shell $'\x15'
zpty -w shell "print -r done > $scratch/done"
for i in {1..100}; do [[ -f $scratch/done ]] && break; sleep 0.1; done
zpty -d shell
[[ -f $scratch/done ]] || { print -u2 "zsh did not finish the completion"; exit 1 }
sort -u $scratch/matches
