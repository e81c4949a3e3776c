#!/bin/sh
# SPDX-License-Identifier: MIT
# Brings the browser terminal of the web page into data/web/vendor as
# data/web/package-lock.json pins it (npm ci: the locked version and its
# checksum, nothing else). Run it after changing the version in
# data/web/package.json and `npm install --package-lock-only` there; commit
# what it copies. The build itself never needs npm or the network.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
web=$here/data/web
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$web/package.json" "$web/package-lock.json" "$scratch/"
(cd "$scratch" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null)
package=$scratch/node_modules/@xterm/xterm
cp "$package/lib/xterm.js" "$package/css/xterm.css" "$web/vendor/"
cp "$package/LICENSE" "$web/vendor/xterm-LICENSE"
node -e 'process.stdout.write(require(process.argv[1]).version + "\n")' "$package/package.json" > "$web/vendor/xterm-VERSION"
echo "data/web/vendor: xterm $(cat "$web/vendor/xterm-VERSION")"
