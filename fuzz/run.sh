#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build at once, each for the given number of seconds,
# then prints the executions and findings of each. With --long it also runs the
# killed-save test with thousands of kills and a long key monkey beside them.
# Exits 1 when anything was found.
#
# usage: fuzz/run.sh [--long] <fuzz build directory> <seconds per target>
# Corpora grow in <build>/fuzz-run/corpus/<target> from run to run; a finding is kept in
# <build>/fuzz-run/findings/<target>/ (reproduce: <build>/fuzz/fuzz_<target> <file>).
set -uo pipefail
long=0
if [ "${1:-}" = "--long" ]; then long=1; shift; fi
build=${1:?usage: fuzz/run.sh [--long] <fuzz build directory> <seconds per target>}
seconds=${2:?usage: fuzz/run.sh [--long] <fuzz build directory> <seconds per target>}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)  # absolute: the targets change directory as they run
run="$build/fuzz-run"
mkdir -p "$run/logs"
touch "$run/logs/.start"  # findings of earlier runs stay for study but count no more
rm -rf "$run/seeds"
python3 "$source_dir/fuzz/make_seeds.py" "$build/templates" "$source_dir" "$run/seeds" || exit 1

# The data directories of the runs live in memory: every save flushes its file.
if [ -d /dev/shm ]; then
  export TMPDIR=$(mktemp -d /dev/shm/zbfuzz.XXXXXX)
  trap 'rm -rf "$TMPDIR"' EXIT
fi

targets=()
for binary in "$build"/fuzz/fuzz_*; do
  [ -x "$binary" ] || continue
  name=$(basename "$binary"); name=${name#fuzz_}
  targets+=("$name")
  mkdir -p "$run/corpus/$name" "$run/findings/$name"
  "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$run/findings/$name/" "$run/corpus/$name" "$run/seeds/$name" \
    > "$run/logs/$name.log" 2>&1 &
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/fuzz"; exit 1; }

if [ $long -eq 1 ]; then
  ZB_KILLS=${ZB_KILLS:-5000} "$build/tests/store_tests" --gtest_filter='KilledSave.*' \
    > "$run/logs/killed_saves.log" 2>&1 &
  ZB_MONKEY_SEEDS=${ZB_MONKEY_SEEDS:-200} ZB_MONKEY_KEYS=${ZB_MONKEY_KEYS:-20000} \
    "$build/tests/main_tests" --gtest_filter='KeyMonkey.*' > "$run/logs/key_monkey.log" 2>&1 &
fi
wait

failed=0
printf '%-14s %14s %10s  %s\n' target executions findings result
for name in "${targets[@]}"; do
  log="$run/logs/$name.log"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  findings=$(find "$run/findings/$name" -type f -newer "$run/logs/.start" | wc -l)
  result=ok
  if [ "$findings" -gt 0 ] || ! grep -q '^Done [0-9]* runs' "$log"; then result="FAILED (see $log)"; failed=1; fi
  printf '%-14s %14s %10s  %s\n' "$name" "${executions:-?}" "$findings" "$result"
done
if [ $long -eq 1 ]; then
  for name in killed_saves key_monkey; do
    log="$run/logs/$name.log"
    if grep -q '^\[  PASSED  \] 1 test' "$log"; then result=ok; else result="FAILED (see $log)"; failed=1; fi
    printf '%-14s %14s %10s  %s\n' "$name" - - "$result"
  done
fi
exit $failed
