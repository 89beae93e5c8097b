#!/usr/bin/env bash
# The Debian package of debian/, built as `make deb` builds it but without running the
# test suite inside it (DEB_BUILD_OPTIONS=nocheck: the suite is what runs this test, and
# the package build then compiles the program and its renderer alone). The package names
# its dependencies, holds hardened and stripped programs whose debug information is in the
# -dbgsym package, no path of the build machine, nothing outside /usr, unpacks into a root
# of its own (dpkg -x) and starts a first use from there; lintian, when installed, finds no
# error or warning in it.
#   deb_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/first_use.sh"
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DEB_BUILD_OPTIONS="nocheck parallel=2" "$source_dir/scripts/build-deb.sh" "$source_dir" "$scratch/package" \
    > "$scratch/build.log" 2>&1 || fail "the package build: $(tail -30 "$scratch/build.log")"
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
package=$scratch/package/zbudget_${version}_$(dpkg --print-architecture).deb
[ -f "$package" ] || fail "no $(basename "$package"): $(ls "$scratch/package")"
depends=$(dpkg-deb -f "$package" Depends)
for needed in libc6 libncursesw6 libcairo2 libpng16-16 fonts-dejavu-core; do
    [[ $depends == *"$needed"* ]] || fail "Depends has no $needed: $depends"
done
[ "$(dpkg-deb -f "$package" Recommends)" = "cups-client" ] || fail "Recommends: $(dpkg-deb -f "$package" Recommends)"
if dpkg-deb -c "$package" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' | grep -q .; then
    fail "files outside /usr: $(dpkg-deb -c "$package" | awk '{print $6}' | grep -v '^\./usr/')"
fi

dpkg -x "$package" "$scratch/root"
program=$scratch/root/usr/bin/zbudget
[ "$("$program" --version)" = "zbudget $version" ] || fail "--version says $("$program" --version), the package $version"
[ -f "$scratch/root/usr/share/doc/zbudget/copyright" ] || fail "no copyright file"
[ -f "$scratch/root/usr/libexec/zbudget/zbudget-render" ] || fail "no renderer in /usr/libexec/zbudget"
[ -f "$scratch/root/usr/share/zsh/vendor-completions/_zbudget" ] || fail "no zsh completion"

# Hardened (position-independent, bound at start, read-only relocations, stack protector,
# fortified functions) and stripped, the debug information kept in the -dbgsym package.
dpkg -x "$scratch/package/zbudget-dbgsym_${version}_$(dpkg --print-architecture).deb" "$scratch/debug"
for binary in "$program" "$scratch/root/usr/libexec/zbudget/zbudget-render"; do
    name=$(basename "$binary")
    dynamic=$(readelf -d "$binary")
    [[ $dynamic == *"FLAGS_1"*"PIE"* ]] || fail "$name is no position-independent executable"
    [[ $dynamic == *"BIND_NOW"* || $dynamic == *"FLAGS"*" NOW"* ]] || fail "$name is not bound at start"
    readelf -lW "$binary" | grep -q GNU_RELRO || fail "$name has no read-only relocations"
    symbols=$(readelf --dyn-syms -W "$binary")
    [[ $symbols == *"__stack_chk_fail"* ]] || fail "$name has no stack protector"
    grep -Eq '__[a-z]+_chk(@|$| )' <<< "$symbols" || fail "$name calls no fortified function"
    ! readelf -SW "$binary" | grep -q '\.debug_' || fail "$name is not stripped"
    build_id=$(readelf -n "$binary" | sed -n 's/^ *Build ID: //p')
    [ -f "$scratch/debug/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" ] ||
        fail "the -dbgsym package has no debug file for $name"
done
if grep -rlF "$scratch" "$scratch/root"; then fail "the files above name the build's path $scratch"; fi

mkdir "$scratch/user"
first_use "$program" "$scratch/user"

if command -v lintian > /dev/null; then
    lintian --fail-on error,warning "$scratch/package/"*.changes > "$scratch/lintian.txt" 2>&1 ||
        fail "lintian: $(cat "$scratch/lintian.txt")"
fi
echo "package $(basename "$package"), first use from it: ok"
