#!/bin/sh
# SPDX-License-Identifier: MIT
# Removes the files an install manifest lists, if they lie under PREFIX, and
# then every folder under PREFIX (PREFIX too) that this left empty.
# Usage: tools/uninstall.sh MANIFEST PREFIX
set -eu
manifest=$1
prefix=${2%/}
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest not found: nothing was installed from this build" >&2
  exit 1
fi
# The manifest has no line end after its last line.
while IFS= read -r file || [ -n "$file" ]; do
  case $file in
    "$prefix"/*) ;;
    *) echo "uninstall: $file is not under $prefix; left alone" >&2; continue ;;
  esac
  rm -f -- "$file"
  dir=$(dirname -- "$file")
  # Up to the prefix, while empty; rmdir refuses a folder that is not.
  while [ "${dir#"$prefix"}" != "$dir" ] && rmdir -- "$dir" 2>/dev/null; do
    [ "$dir" = "$prefix" ] && break
    dir=$(dirname -- "$dir")
  done
done < "$manifest"
