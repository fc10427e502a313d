#!/usr/bin/env bash
# Remote values are read without ever holding up or flooding the launch. In the data directory only a
# regular file within 4 MB is read: a named pipe there, a link to /dev/zero or a file past the bound is said
# once and the game plays its built-in values. A file named with --remote-config may be a pipe (the shell's
# <(...)) and is read; a named pipe that no writer fills within 5 s stops the run instead of hanging it.
source "$(dirname "$0")/../headless_lib.sh" "$@"
# launch NAME ARGS...: a short run on $dir/NAME, its summary in $dir/NAME.json, its stderr in $dir/NAME.err.
launch() {
  local name="$1"; shift
  mkdir -p "$dir/$name"
  timeout 120 "$exe" --seconds 3 --data-dir "$dir/$name" --summary-json "$dir/$name.json" "$@" > /dev/null 2> "$dir/$name.err"
}
# served NAME: the run played with the values {"ShowTutorial": true}, which only a remote value turns on.
served() {
  [ "$(value "$dir/$1.json" game.initialized)" = True ] || fail "$1: the game did not play"
  [ -n "$(value "$dir/$1.json" tutorial.step)" ] || fail "$1: the remote values were not served"
}
# built_in NAME WHY: the run played its built-in values and said WHY about its remote-config.json once, on
# stderr and in the log.
built_in() {
  [ "$(value "$dir/$1.json" game.initialized)" = True ] || fail "$1: the game did not play"
  [ -z "$(value "$dir/$1.json" tutorial.step)" ] || fail "$1: remote values were served"
  local line="[VENDORS] \"$dir/$1/remote-config.json\" $2; the fetch finds no remote keys."
  for f in "$dir/$1.err" "$dir/$1/gorvenna.log"; do
    [ "$(grep -cF -- "$line" "$f")" = 1 ] || fail "$1: not said once in $f: $line"
  done
}
values='{"ShowTutorial": true}'

mkdir -p "$dir/fifo" && mkfifo "$dir/fifo/remote-config.json"
launch fifo || fail "a named pipe as remote-config.json ended the run or hung it"
built_in fifo "is a named pipe, not a file"

mkdir -p "$dir/zero" && ln -s /dev/zero "$dir/zero/remote-config.json"
launch zero || fail "/dev/zero as remote-config.json ended the run or hung it"
built_in zero "is a device, not a file"

mkdir -p "$dir/large" && printf '%s' "$values" > "$dir/large/remote-config.json"
truncate -s 5M "$dir/large/remote-config.json"
launch large || fail "a file past the bound ended the run"
built_in large "is larger than 4194304 bytes"

# Just inside the bound, and through a link: the player's own file, read as a regular file.
mkdir -p "$dir/near"
{ printf '{"ShowTutorial": true, "Pad": "'; head -c 4000000 /dev/zero | tr '\0' x; printf '"}'; } > "$dir/near/values.json"
ln -s values.json "$dir/near/remote-config.json"
launch near || fail "a file within the bound stopped the run"
served near

launch shell --remote-config <(printf '%s' "$values") || fail "values from the shell's <(...) stopped the run"
served shell

mkfifo "$dir/nowriter.json"
status=0
launch nowriter --remote-config "$dir/nowriter.json" || status=$?
[ "$status" != 0 ] && [ "$status" != 124 ] || fail "a named pipe with no writer on the command line exited with $status"
grep -qF -- "--remote-config: \"$dir/nowriter.json\" is a pipe with no writer (nothing came within 5 s)" "$dir/nowriter.err" ||
  fail "a named pipe with no writer is not named: $(tail -2 "$dir/nowriter.err")"
