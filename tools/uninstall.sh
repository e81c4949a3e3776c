#!/bin/sh
# SPDX-License-Identifier: MIT
# Removes the install under DESTDIR+PREFIX as its own record lists it:
# `make install` keeps, in PREFIX/share/rtconf/install, the manifest of the
# files it put there and the folders that were there before the first
# install. Every listed file under PREFIX goes, the record too, and then
# every folder under PREFIX (PREFIX too) that this left empty and that was
# not there before. The manifest names the files without DESTDIR.
# Usage: tools/uninstall.sh DESTDIR PREFIX
set -eu
destdir=${1%/}
prefix=${2%/}
top=$destdir$prefix
record=$top/share/rtconf/install
manifest=$record/manifest.txt
dirs_before=$record/dirs_before.txt
if [ ! -f "$manifest" ]; then
  echo "uninstall: no record of an install in $top ($manifest is missing)," >&2
  echo "uninstall: so nothing was removed. To see what may be left of rtconf there:" >&2
  echo "uninstall:   find '$top' -path '*rtconf*'" >&2
  echo "uninstall: and what an install puts there: make install PREFIX='$prefix' DESTDIR=/tmp/look" >&2
  exit 1
fi
# Both lists are copied first, since the record goes with the rest: last.
list=$(mktemp)
before=$(mktemp)
trap 'rm -f "$list" "$before"' EXIT
cat "$manifest" >"$list"
printf '\n%s\n%s\n' "$prefix/share/rtconf/install/manifest.txt" "$prefix/share/rtconf/install/dirs_before.txt" >>"$list"
[ -f "$dirs_before" ] || dirs_before=/dev/null
cp "$dirs_before" "$before"
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  case $file in
    "$prefix"/*) ;;
    *) echo "uninstall: $file is not under $prefix; left alone" >&2; continue ;;
  esac
  rm -f -- "$destdir$file"
  dir=$(dirname -- "$destdir$file")
  # Up to the prefix, while empty (rmdir refuses a folder that is not) and
  # made by the install.
  while [ "${dir#"$top"}" != "$dir" ] && ! grep -qxF -- "$dir" "$before" && rmdir -- "$dir" 2>/dev/null; do
    [ "$dir" = "$top" ] && break
    dir=$(dirname -- "$dir")
  done
done <"$list"
echo "uninstall: removed the install in $top"
