#!/bin/sh
# SPDX-License-Identifier: MIT
# After `make install`: keeps the install's manifest, and the folders that
# were there before it, in PREFIX/share/rtconf/install, so that
# `make uninstall PREFIX=...` removes that install whatever came after it
# and whether or not the build folder is still there. A later install into
# the same prefix keeps the folders noted by the first.
# Usage: tools/keep-install-record.sh BUILD_DIR DESTDIR PREFIX
set -eu
build=$1
destdir=${2%/}
prefix=${3%/}
record=$destdir$prefix/share/rtconf/install
mkdir -p "$record"
cp "$build/install_manifest.txt" "$record/manifest.txt"
if [ ! -f "$record/dirs_before.txt" ]; then
  cp "$build/install_dirs_before.txt" "$record/dirs_before.txt"
fi
