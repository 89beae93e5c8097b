#!/usr/bin/env bash
# `make install` into a staging folder (DESTDIR) puts every file where it belongs, its
# programs stripped and no path of the build in any file, the installed program makes a
# new data directory and prints and draws from it, and the uninstall removes what the
# install wrote.
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/first_use.sh"
source_dir=$1 build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/stage

# The test's own component, so that the manifest of a real `make install` stays as it was.
DESTDIR=$stage cmake --install "$build" --prefix /usr/local --component Unspecified --strip > /dev/null
manifest=$build/install_manifest_Unspecified.txt
for file in bin/zbudget share/doc/zbudget/README.md share/doc/zbudget/LICENSE \
            share/bash-completion/completions/zbudget share/zsh/site-functions/_zbudget \
            share/fish/vendor_completions.d/zbudget.fish; do
    [ -f "$stage/usr/local/$file" ] || fail "make install wrote no /usr/local/$file"
done
has_helpers "$build" "$stage/usr/local/libexec/zbudget"
for page in "$source_dir"/doc/*.1; do
    [ -e "$page" ] || continue
    [ -f "$stage/usr/local/share/man/man1/$(basename "$page").gz" ] || fail "the manual page $page is not installed"
done
if find "$stage" -type d ! -perm 755 | grep -q .; then fail "folders not 0755: $(find "$stage" -type d ! -perm 755)"; fi
for binary in "$stage"/usr/local/bin/zbudget "$stage"/usr/local/libexec/zbudget/*; do
    ! readelf -SW "$binary" | grep -q '\.debug_' || fail "$binary is not stripped"
done
if grep -rlF "$(realpath "$build")" "$stage"; then fail "the files above name the build folder"; fi
if grep -rlF "$(realpath "$source_dir")/src" "$stage"; then fail "the files above name the source folder"; fi

mkdir "$scratch/user"
first_use "$stage/usr/local/bin/zbudget" "$scratch/user"
"$stage/usr/local/bin/zbudget" --version | grep -qx "zbudget [0-9.]*" || fail "--version"

DESTDIR=$stage cmake -DMANIFEST="$manifest" -P "$source_dir/tools/Uninstall.cmake" > /dev/null
rm -f "$manifest"
left=$(find "$stage" -type f)
[ -z "$left" ] || fail "uninstall left $left"
[ ! -e "$stage/usr/local/share/doc/zbudget" ] || fail "uninstall left the documents' folder"
echo "install, first use and uninstall: ok"
