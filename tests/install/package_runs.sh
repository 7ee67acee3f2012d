#!/bin/sh
# Makes the Debian package of the build tree $1, unpacks it into a temporary folder and runs the
# unpacked programs from there: they find the dictionary beside themselves, uninstalled.
set -eu
build=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/tolm-package-XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
set -- "$work"/out/*.deb
[ -f "$1" ] || { echo "no package was made"; cat "$work/cpack.log"; exit 1; }
dpkg-deb -x "$1" "$work/root"

fail() { echo "package: $*"; exit 1; }
for file in usr/bin/tolm usr/bin/tolmdb usr/bin/tolm-spell usr/share/tolm/tolm.dat usr/share/tolm/tolm.cmn \
            usr/share/doc/tolm/NOTICE usr/share/man/man1/tolm.1 usr/share/man/man1/tolmdb.1 usr/share/man/man5/tolm-source.5; do
  [ -f "$work/root/$file" ] || fail "$file is not in the package"
done
looked_up=$("$work/root/usr/bin/tolmdb" lookup fone) || fail "tolmdb lookup fone failed"
echo "$looked_up" | grep -q "phone" || fail "tolmdb lookup fone gave: $looked_up"
spelled=$(echo "fone" | "$work/root/usr/bin/tolm-spell" -a) || fail "tolm-spell -a failed"
echo "$spelled" | grep -q "^& fone [0-9]* 0: phone" || fail "tolm-spell -a gave: $spelled"
version=$("$work/root/usr/bin/tolm" --version </dev/null) || fail "tolm --version failed"
echo "$version" | grep -q "^tolm [0-9]" || fail "tolm --version gave: $version"
echo "the unpacked package runs: $(basename "$1")"
