#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package with `make deb` (lintian checks it there when it
# is installed), then checks its file list and runs the program from the
# unpacked package. Nothing is installed on this machine.
# Usage: deb_test.sh SOURCE_DIR PACKAGE_BUILD_DIR VERSION
set -eu
source_dir=$1
build_dir=$2
version=$3
for tool in dpkg-deb dpkg-shlibdeps cpack gzip; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# Everything the test and the tools it runs write goes in one folder of its
# own (lintian keeps its scratch files wherever TMPDIR says).
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp"
TMPDIR="$scratch/tmp" make -C "$source_dir" deb DEB="$build_dir" JOBS=4 >"$build_dir.log" 2>&1 || {
  cat "$build_dir.log"
  exit 1
}
deb="$build_dir/rtconf_${version}_$(dpkg --print-architecture).deb"

expected=$scratch/expected
actual=$scratch/actual
unpacked=$scratch/unpacked
mkdir "$unpacked"
{
  printf '%s\n' ./usr/ ./usr/games/ ./usr/games/rtconf ./usr/share/ ./usr/share/doc/ ./usr/share/doc/rtconf/ \
    ./usr/share/bash-completion/ ./usr/share/bash-completion/completions/ \
    ./usr/share/bash-completion/completions/rtconf ./usr/share/locale/ ./usr/share/locale/ja/ \
    ./usr/share/locale/ja/LC_MESSAGES/ ./usr/share/locale/ja/LC_MESSAGES/rtconf.mo \
    ./usr/share/doc/rtconf/changelog.gz ./usr/share/doc/rtconf/copyright ./usr/share/man/ ./usr/share/man/ja/ \
    ./usr/share/man/ja/man6/ ./usr/share/man/ja/man6/rtconf.6.gz ./usr/share/man/man6/ \
    ./usr/share/man/man5/ ./usr/share/man/man5/rtconf-phrases.5.gz ./usr/share/man/ja/man5/ \
    ./usr/share/man/ja/man5/rtconf-phrases.5.gz \
    ./usr/share/man/man6/rtconf.6.gz ./usr/share/rtconf/ ./usr/share/rtconf/phrases/ \
    ./usr/share/rtconf/phrases/default.txt ./usr/share/rtconf/web/ ./usr/share/rtconf/web/icon.svg \
    ./usr/share/rtconf/web/index.html ./usr/share/rtconf/web/rtconf.css ./usr/share/rtconf/web/rtconf.js \
    ./usr/share/rtconf/web/xterm-LICENSE ./usr/share/rtconf/web/xterm.css ./usr/share/rtconf/web/xterm.js
  for pack in "$source_dir"/data/packs/*.txt; do
    [ -e "$pack" ] && echo "./usr/share/rtconf/phrases/$(basename "$pack")"
  done
} | sort >"$expected"
dpkg-deb -c "$deb" | awk '{ print $NF }' | sort >"$actual"
if ! diff -u "$expected" "$actual"; then
  echo "the package's files differ from the list above"
  exit 1
fi
# Everything belongs to root and nothing is writable by others.
if dpkg-deb -c "$deb" | awk '$2 != "root/root" || substr($1, 9, 1) == "w"' | grep .; then
  echo "files with a wrong owner or mode"
  exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
case $depends in
  *libc6*libstdc++6*) ;;
  *) echo "Depends lacks the C and C++ libraries: $depends"; exit 1 ;;
esac
[ "$(dpkg-deb -f "$deb" Section)" = games ] || { echo "not in section games"; exit 1; }

dpkg-deb -x "$deb" "$unpacked"
first_line=$("$unpacked/usr/games/rtconf" --version | head -n 1)
[ "$first_line" = "rtconf $version" ] || { echo "--version says: $first_line"; exit 1; }
# The unpacked program finds its own catalogue, as the installed one does.
if LC_ALL=C.UTF-8 locale -a 2>/dev/null | grep -qi '^ja_JP.utf-\{0,1\}8$'; then
  usage=$(LC_ALL=ja_JP.UTF-8 "$unpacked/usr/games/rtconf" -m 99 2>&1 || true)
  case $usage in
    *会議の長さ*) ;;
    *) echo "no Japanese message from the package's catalogue: $usage"; exit 1 ;;
  esac
fi
for page in man6/rtconf.6.gz ja/man6/rtconf.6.gz man5/rtconf-phrases.5.gz ja/man5/rtconf-phrases.5.gz; do
  gzip -t "$unpacked/usr/share/man/$page" || { echo "$page is not gzip"; exit 1; }
done
head -n 1 "$unpacked/usr/share/doc/rtconf/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  { echo "the copyright file is not in the machine-readable form"; exit 1; }
echo "package $deb: files, owners, dependencies, --version and manuals as expected"
