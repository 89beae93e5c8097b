#!/usr/bin/env bash
# Builds the Debian package (debian/) with dpkg-buildpackage from a copy of the source
# tree (the files git tracks and the new ones it does not ignore, or the whole tree when
# it is no git checkout), so that the build leaves the tree as it was. The packages
# (zbudget_VERSION_ARCH.deb and its -dbgsym), the .changes and the .buildinfo land in
# OUTPUT_DIR. DEB_BUILD_OPTIONS is dpkg-buildpackage's own ("nocheck" skips the tests).
#   build-deb.sh SOURCE_DIR OUTPUT_DIR
set -euo pipefail
source_dir=$(realpath "$1")
mkdir -p "$2"
output=$(realpath "$2")
work=$(mktemp -d "$output/package-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/zbudget
mkdir "$tree"
if git -C "$source_dir" rev-parse --git-dir > /dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        xargs -0 cp -P --parents -t "$tree")
else
    tar -C "$source_dir" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -C "$tree" -xf -
fi
(cd "$tree" && dpkg-buildpackage -us -uc -b)
mv "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$output"/
