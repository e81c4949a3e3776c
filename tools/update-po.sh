#!/bin/sh
# SPDX-License-Identifier: MIT
# Gathers the messages of the program (every tr("...") and N_("...") of
# src/) into po/rtconf.pot and merges them into each po/LANG.po, whose new
# or changed entries then wait for their translation (msgfmt --statistics
# counts them). Run from anywhere in the source tree.
set -eu
cd "$(dirname "$0")/.."
pot=${1:-po/rtconf.pot}
find src -name '*.cpp' | LC_ALL=C sort | xgettext --from-code=UTF-8 --language=C++ \
  --keyword= --keyword=tr --keyword=N_ --add-comments=TRANSLATORS: \
  --package-name=rtconf --msgid-bugs-address=rtconf@localhost.invalid \
  --no-location --sort-output -o "$pot" -f -
if [ -z "${1:-}" ]; then
  for po in po/*.po; do
    [ -e "$po" ] && msgmerge --quiet --update --backup=none --no-location --sort-output "$po" "$pot"
  done
fi
