#!/bin/sh
# SPDX-License-Identifier: MIT
# Removes the files an install manifest lists, if they lie under PREFIX, and
# then every folder under PREFIX (PREFIX too) that this left empty and that
# was not there before the install (DIRS_BEFORE lists those). The manifest
# names the files without DESTDIR, where a staged install put them.
# Usage: tools/uninstall.sh MANIFEST DESTDIR PREFIX DIRS_BEFORE
set -eu
manifest=$1
destdir=${2%/}
prefix=${3%/}
dirs_before=$4
[ -f "$dirs_before" ] || dirs_before=/dev/null
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest not found: nothing was installed from this build" >&2
  exit 1
fi
top=$destdir$prefix
# The manifest has no line end after its last line.
while IFS= read -r file || [ -n "$file" ]; do
  case $file in
    "$prefix"/*) ;;
    *) echo "uninstall: $file is not under $prefix; left alone" >&2; continue ;;
  esac
  rm -f -- "$destdir$file"
  dir=$(dirname -- "$destdir$file")
  # Up to the prefix, while empty (rmdir refuses a folder that is not) and
  # made by the install.
  while [ "${dir#"$top"}" != "$dir" ] && ! grep -qxF -- "$dir" "$dirs_before" && rmdir -- "$dir" 2>/dev/null; do
    [ "$dir" = "$top" ] && break
    dir=$(dirname -- "$dir")
  done
done < "$manifest"
