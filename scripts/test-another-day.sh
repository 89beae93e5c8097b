#!/usr/bin/env bash
# Runs the built test suite again on another day, far from UTC, in another language: the
# calendar clock of every process moved (by the same shift for all) to two minutes
# before midnight of 29 February 2036, a leap day of a 53-week budget year, in the zone
# of Kiritimati (UTC+14), with German as the language. So a test that reads the
# machine's day, time, zone or language instead of the program's fails here, and the
# run passes midnight on the way. Usage: scripts/test-another-day.sh BUILD [ctest args];
# TEST_DAY (a moment as date -d reads it) and TEST_ZONE choose another moment and zone.
set -euo pipefail
build=$(cd "${1:?usage: scripts/test-another-day.sh BUILD [ctest args]}" && pwd)
shift
shifter="$build/tests/libshifted_clock.so"
[ -f "$shifter" ] || { echo "$shifter is missing: build the tests first" >&2; exit 1; }
locale -a | grep -qi '^de_DE\.utf-\?8$' || { echo "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh)" >&2; exit 1; }
zone=${TEST_ZONE:-Pacific/Kiritimati}
[ -f "/usr/share/zoneinfo/$zone" ] || { echo "the zone $zone is missing (tzdata)" >&2; exit 1; }
export TZ=$zone LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
export ZB_CLOCK_SHIFT=$(( $(date -d "${TEST_DAY:-2036-02-29 23:58:00}" +%s) - $(date +%s) ))
export LD_PRELOAD="$shifter"
echo "The suite again on $(date), LANG=$LANG"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
