#!/bin/sh
# SPDX-License-Identifier: MIT
# The Japanese catalogue passes msgfmt -c and translates every message of
# the program: the messages gathered from src/ afresh, each must have its
# translation in po/ja.po (nothing untranslated, fuzzy or missing).
# Usage: catalogue_test.sh SOURCE_DIR SCRATCH_DIR
set -eu
source_dir=$1
scratch=$2
mkdir -p "$scratch"
msgfmt -c --statistics -o "$scratch/ja.mo" "$source_dir/po/ja.po"
"$source_dir/tools/update-po.sh" "$scratch/rtconf.pot"
# msgcmp counts an untranslated or fuzzy entry as missing.
msgcmp "$source_dir/po/ja.po" "$scratch/rtconf.pot"
echo "po/ja.po translates every message of the program"
