#!/usr/bin/env bash
# `make deb` makes a package that names its dependencies, unpacks into a root of its own
# (dpkg -x) with everything below /usr, and starts a first use from there; lintian, when
# installed, finds no error in it.
#   deb_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/first_use.sh"
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/package" > "$scratch/cpack.log") || fail "cpack: $(cat "$scratch/cpack.log")"
package=$(ls "$scratch"/package/zbudget_*_*.deb)
version=$(dpkg-deb -f "$package" Version)
[ "$(basename "$package")" = "zbudget_${version}_$(dpkg --print-architecture).deb" ] || fail "named $package"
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
has_helpers "$build" "$scratch/root/usr/libexec/zbudget"
[ -f "$scratch/root/usr/share/zsh/vendor-completions/_zbudget" ] || fail "no zsh completion"
mkdir "$scratch/user"
first_use "$program" "$scratch/user"

if command -v lintian > /dev/null; then
    lintian --fail-on error "$package" > "$scratch/lintian.txt" 2>&1 || fail "lintian: $(cat "$scratch/lintian.txt")"
    grep '^[EW]:' "$scratch/lintian.txt" || true
fi
echo "package $(basename "$package"), first use from it: ok"
