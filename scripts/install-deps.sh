#!/usr/bin/env bash
# Installs the Debian packages zbudget needs; does nothing when they are all present.
#   install-deps.sh          what building and running the program need (make run, make install)
#   install-deps.sh --test   that and what the tests need (make test, make sanitize, make fuzz,
#                            make deb)
#   install-deps.sh --bench  that and the peer programs the benchmarks measure (make bench)
set -euo pipefail
# The program and its renderer: the compiler and build tools, the libraries and the console
# fonts the graphics glyphs are made from; the fonts of the PDFs and the print system's client.
packages=(build-essential cmake pkg-config libncurses-dev libpng-dev libcairo2-dev libfontconfig-dev
          libfreetype-dev zlib1g-dev console-data
          fonts-dejavu-core cups-client)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev tmux locales python3 poppler-utils
               clang libclang-rt-14-dev  # the fuzz build: clang and its fuzzer runtime
               hledger ledger mandoc man-db  # the tests that the exported journal parses, that the manual lints
               dpkg-dev debhelper lintian zsh fish  # the Debian package, its check, the completions' tests
               ncurses-term  # the terminal descriptions the renderer is tested over
               tzdata)  # the zone of the suite's second run (scripts/test-another-day.sh)
case "${1:-}" in
    --test) packages+=("${test_packages[@]}") ;;
    --bench) packages+=("${test_packages[@]}" dialog whiptail) ;;
    "") ;;
    *) echo "usage: $0 [--test | --bench]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# The suite's second run speaks German.
if [ "${1:-}" != "" ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Making the de_DE.UTF-8 locale"
  $sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
