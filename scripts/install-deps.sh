#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing zbudget need.
# Does nothing when they are all present already.
set -euo pipefail
packages=(build-essential cmake pkg-config libncurses-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev tmux locales python3 libcairo2-dev libfontconfig-dev libfreetype-dev
          fonts-dejavu-core poppler-utils cups-client
          zlib1g-dev console-data clang libclang-rt-14-dev
          hledger ledger mandoc man-db  # the tests that the exported journal parses, that the manual lints
          dpkg-dev debhelper lintian zsh fish  # the Debian package, its check, the completions' tests
          ncurses-term)  # the terminal descriptions the renderer is tested over
# The benchmarks also measure two peer programs on the same terminal walk.
[ "${1:-}" = "--bench" ] && packages+=(dialog whiptail)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
