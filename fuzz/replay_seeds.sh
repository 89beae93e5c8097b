#!/usr/bin/env bash
# Every fuzz target of a test build over its seeds, once each (replay_main.cpp).
# usage: fuzz/replay_seeds.sh <source directory> <build directory>
set -euo pipefail
source_dir=$1
build=$2
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
python3 "$source_dir/fuzz/make_seeds.py" "$build/templates" "$source_dir" "$seeds"
status=0
for binary in "$build"/fuzz/replay_*; do
  name=$(basename "$binary"); name=${name#replay_}
  if [ -d "$seeds/$name" ]; then
    if said=$("$binary" "$seeds/$name" 2>&1); then
      echo "$name: ${said##*$'\n'}"
    else
      echo "$name failed on its seeds:"; echo "$said" | tail -20; status=1
    fi
  else
    echo "$name: no seeds"; status=1
  fi
done
exit $status
