#!/bin/bash
# SPDX-License-Identifier: MIT
# The bash completion completes the options, and the pack names (from the
# program's own --list-phrases) after --phrases, and the rooms after --room.
# Usage: completion_test.sh SOURCE_DIR PROGRAM
set -eu
source_dir=$1
program=$2
source "$source_dir/data/bash-completion/rtconf"
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _rtconf
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
check() {
  [ "$1" = "$2" ] || { echo "completing $3: expected '$2', got '$1'"; exit 1; }
}
export XDG_DATA_HOME=/nonexistent
scratch=$(mktemp -d)
trap 'cd / && rm -rf "$scratch"' EXIT
cd "$scratch"
check "$(complete_words "$program" --ph)" "--phrases= " "--ph"
check "$(complete_words "$program" --check)" "--check-phrases= " "--check"
check "$(complete_words "$program" -)" "$(printf '%s\n' -s --speed= -m --minutes= --seed= -q --quiet -l --log= \
  --phrases= --print-phrases --check-phrases= --list-phrases --room= --list-rooms --web= -h --help -V --version | sort | tr '\n' ' ')" "-"
check "$(complete_words "$program" --phrases so)" "sorakujira " "--phrases so"
check "$(complete_words "$program" --phrases=de)" "default " "--phrases=de"
check "$(complete_words "$program" -q --print-phrases "")" "default sorakujira " "--print-phrases"
# The rooms are the live rooms that --list-rooms lists: a socket whose
# room is gone, or a file, is not one. A word with '/' is a path.
mkdir -p runtime/rtconf sub
: >runtime/rtconf/not-a-socket
: >sub/room-file
if command -v python3 >/dev/null; then
  # A stand-in for a room that answers every status query: 2 members, not started.
  python3 -c '
import socket, sys
gone = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
gone.bind(sys.argv[2])
gone.close()
room = socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET)
room.bind(sys.argv[1])
room.listen(8)
print("listening", flush=True)
while True:
    peer, _ = room.accept()
    if peer.recv(64) == b"Qrtconf-room\x01":
        peer.send(b"Trtconf-room\x01\x02\x00\x00")
    peer.close()
' runtime/rtconf/sunday runtime/rtconf/gone >listening &
  room=$!
  trap 'kill $room; wait $room || true; cd / && rm -rf "$scratch"' EXIT
  for _ in $(seq 100); do [ -s listening ] && break; sleep 0.1; done
  check "$(XDG_RUNTIME_DIR=$PWD/runtime complete_words "$program" --room "")" "sunday " "--room"
else
  echo "skipped the room names: no python3 to stand in for a room"
fi
check "$(XDG_RUNTIME_DIR=$PWD/runtime complete_words "$program" --room sub/)" "sub/room-file " "--room sub/"
echo "the completion completes options, pack names and rooms"
