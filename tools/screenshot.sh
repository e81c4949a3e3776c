#!/bin/sh
# SPDX-License-Identifier: MIT
# Takes doc/screenshot.png, the README's picture of rtconf in a real
# terminal: an 80x24 xterm with a Japanese font on a virtual X server, where
# tmux (its status line off) types a short conference into the program.
# Needs, from Debian: xvfb xterm fonts-dejavu-core fonts-ipafont-gothic x11-apps netpbm tmux.
# Usage: tools/screenshot.sh [BUILD_DIR]   (default build/debug, after make build)
set -eu
cd "$(dirname "$0")/.."
program=$(pwd)/${1:-build/debug}/rtconf
out=doc/screenshot.png
[ -x "$program" ] || { echo "screenshot: $program not built (make build)" >&2; exit 1; }
for tool in Xvfb xterm xwd xwdtopnm pnmtopng tmux fc-list; do
  command -v "$tool" >/dev/null || {
    echo "screenshot: $tool missing; as root: apt-get install xvfb xterm fonts-dejavu-core fonts-ipafont-gothic x11-apps netpbm tmux" >&2
    exit 1
  }
done
for font in IPAGothic 'DejaVu Sans Mono'; do
  fc-list | grep -q "$font" || { echo "screenshot: the font $font is missing" >&2; exit 1; }
done

display=
for n in 90 91 92 93 94 95 96 97 98 99; do
  [ -e "/tmp/.X$n-lock" ] || { display=:$n; break; }
done
[ -n "$display" ] || { echo "screenshot: no free X display between :90 and :99" >&2; exit 1; }
socket=rtconf-screenshot-$$
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

# The same seed gives the same conference each time the picture is taken.
DISPLAY=$display LC_ALL=C.UTF-8 xterm -u8 -T rtconf -geometry 80x24+0+0 -fa 'DejaVu Sans Mono' -fd IPAGothic -fs 12 \
  -bg '#101418' -fg '#d8d8d8' -e tmux -L "$socket" -f /dev/null new-session \
  "LC_ALL=C.UTF-8 '$program' --seed 7 --speed 8 --quiet; sleep 600" \; set-option status off &

pane() { tmux -L "$socket" capture-pane -p; }
wait_for() {
  i=0
  until pane 2>/dev/null | grep -q "$1"; do
    i=$((i + 1))
    [ $i -lt 300 ] || { echo "screenshot: never saw $1" >&2; exit 1; }
    sleep 0.1
  done
}
type_line() { tmux -L "$socket" send-keys -l "$1" && tmux -L "$socket" send-keys Enter; }
wait_still() {
  last=
  while now=$(pane) && [ "$now" != "$last" ]; do
    last=$now
    sleep 1.5
  done
}

wait_for 'ハンドルネ'
type_line 'こより'
wait_for 'チャンネル (1から1まで)'
type_line 1
wait_for '会議開始'
type_line 'こんばんは～'
wait_for 'ＳＴＡＲＴ'
type_line '今週のトメばあちゃん、かっこよかった！'
wait_still
type_line '来週も楽しみ！'
wait_still
tmux -L "$socket" send-keys -l '/U'  # a command half typed on the input row, between the rules
sleep 1
xwd -display "$display" -name rtconf -nobdrs -silent | xwdtopnm 2>/dev/null | pnmtopng >"$out.tmp"
mv "$out.tmp" "$out"
echo "screenshot: wrote $out"
