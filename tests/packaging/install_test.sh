#!/bin/sh
# SPDX-License-Identifier: MIT
# make install into a scratch prefix with BINDIR=games, then make uninstall:
# the program runs from where it went, and nothing is left behind. The same
# with DESTDIR, as a packager stages it, where the folders that were there
# before the install stay.
# Usage: install_test.sh SOURCE_DIR RELEASE_BUILD_DIR VERSION
set -eu
source_dir=$1
build_dir=$2
version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run_make() {
  make -C "$source_dir" "$@" RELEASE="$build_dir" JOBS=4 >>"$build_dir.log" 2>&1 || {
    cat "$build_dir.log"
    exit 1
  }
}

prefix=$scratch/p
run_make install PREFIX="$prefix" BINDIR=games
for file in games/rtconf share/man/man6/rtconf.6 share/man/ja/man6/rtconf.6 share/man/man5/rtconf-phrases.5 \
  share/man/ja/man5/rtconf-phrases.5 share/rtconf/phrases/default.txt; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
[ "$("$prefix/games/rtconf" --version | head -n 1)" = "rtconf $version" ] || { echo "wrong --version"; exit 1; }
[ -f "$prefix/share/bash-completion/completions/rtconf" ] || { echo "no bash completion"; exit 1; }
[ -f "$prefix/share/locale/ja/LC_MESSAGES/rtconf.mo" ] || { echo "no message catalogue"; exit 1; }
# The packs' folder is named as a path without a detour through games/..
XDG_DATA_HOME=$scratch/data LC_ALL=C "$prefix/games/rtconf" --list-phrases | grep -qx "$prefix/share/rtconf/phrases:" ||
  { echo "--list-phrases does not name $prefix/share/rtconf/phrases"; "$prefix/games/rtconf" --list-phrases; exit 1; }
# The installed program finds its own catalogue.
if locale -a 2>/dev/null | grep -qi '^ja_JP.utf-\{0,1\}8$'; then
  LC_ALL=ja_JP.UTF-8 "$prefix/games/rtconf" -m 99 2>&1 | grep -q '会議の長さ' ||
    { echo "the installed program has no Japanese messages"; exit 1; }
fi

# A second prefix installed after it, and the build folder gone: each
# uninstall still removes its own install, and only that.
other=$scratch/other
run_make install PREFIX="$other"
rm -rf "$build_dir"
run_make uninstall PREFIX="$prefix" BINDIR=games
if [ -e "$prefix" ]; then
  echo "left behind:"
  find "$prefix"
  exit 1
fi
[ -x "$other/bin/rtconf" ] || { echo "uninstalling one prefix touched the other"; exit 1; }
run_make uninstall PREFIX="$other"
[ ! -e "$other" ] || { echo "left behind in the second prefix:"; find "$other"; exit 1; }

# Where nothing was installed, it says so and how to look, and fails.
if make -C "$source_dir" uninstall PREFIX="$scratch/never" >"$scratch/never.log" 2>&1; then
  echo "uninstall of a prefix never installed succeeded"; exit 1
fi
grep -q "no record of an install" "$scratch/never.log" || { cat "$scratch/never.log"; exit 1; }
if grep -q "nothing was installed" "$scratch/never.log"; then cat "$scratch/never.log"; exit 1; fi

# A folder that was there before stays, even when it is left empty.
stage=$scratch/stage
mkdir -p "$stage/usr/share/man/man6"
run_make install DESTDIR="$stage" PREFIX=/usr
[ -x "$stage/usr/bin/rtconf" ] || { echo "DESTDIR install missing /usr/bin/rtconf"; exit 1; }
run_make uninstall DESTDIR="$stage" PREFIX=/usr
left=$(cd "$stage" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./usr ./usr/share ./usr/share/man ./usr/share/man/man6 " ] ||
  { echo "under DESTDIR, expected only the folders made before, found: $left"; exit 1; }
echo "install and uninstall leave nothing behind"
