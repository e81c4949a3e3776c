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
cd "$(mktemp -d)"
check "$(complete_words "$program" --ph)" "--phrases= " "--ph"
check "$(complete_words "$program" --check)" "--check-phrases= " "--check"
check "$(complete_words "$program" -)" "$(printf '%s\n' -s --speed= -m --minutes= --seed= -q --quiet -l --log= \
  --phrases= --print-phrases --check-phrases= --list-phrases --room= --web= -h --help -V --version | sort | tr '\n' ' ')" "-"
check "$(complete_words "$program" --phrases so)" "sorakujira " "--phrases so"
check "$(complete_words "$program" --phrases=de)" "default " "--phrases=de"
check "$(complete_words "$program" -q --print-phrases "")" "default sorakujira " "--print-phrases"
# The rooms are the sockets of the rooms' folder; a word with '/' is a path.
mkdir -p runtime/rtconf sub
: >runtime/rtconf/not-a-socket
: >sub/room-file
if command -v python3 >/dev/null; then
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX, socket.SOCK_SEQPACKET).bind(sys.argv[1])' \
    runtime/rtconf/sunday
  check "$(XDG_RUNTIME_DIR=$PWD/runtime complete_words "$program" --room "")" "sunday " "--room"
else
  echo "skipped the room names: no python3 to make a socket"
fi
check "$(XDG_RUNTIME_DIR=$PWD/runtime complete_words "$program" --room sub/)" "sub/room-file " "--room sub/"
echo "the completion completes options, pack names and rooms"
