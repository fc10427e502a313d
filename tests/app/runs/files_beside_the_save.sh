#!/usr/bin/env bash
# The log, the log before it and analytics.jsonl are written only when they are plain files of their own.
# A link (to the save, to a file outside the data directory, to nothing), a second name of the save, a pipe
# or a folder at one of those paths is left as it is: the save keeps its money, nothing outside the data
# directory is written or made, the launch never hangs, and the game plays on, saying why once.
source "$(dirname "$0")/../headless_lib.sh" "$@"
"$exe" --seconds 1 --data-dir "$dir/base" > /dev/null 2>&1 || fail "the first launch failed"
sqlite3 "$dir/base/preferences.sqlite" "INSERT OR REPLACE INTO prefs(key, type, ival) VALUES('money', 0, 4321)"
mkdir -p "$dir/outside"
# fresh NAME [FILE]: $dir/NAME a copy of the seeded save, without FILE.
fresh() {
  rm -rf "$dir/$1"; cp -r "$dir/base" "$dir/$1"; echo "the player's own notes" > "$dir/outside/$1.txt"
  if [ -n "${2:-}" ]; then rm -f "$dir/$1/$2"; fi
}
# played NAME: the run in $dir/NAME played to its end and kept the save's money, and nothing outside changed.
played() {
  [ "$(value "$dir/$1.json" game.initialized)" = True ] || fail "$1: the game did not play"
  [ "$(value "$dir/$1.json" game.cash)" = 4321 ] || fail "$1: the wallet shows $(value "$dir/$1.json" game.cash), not the saved 4321"
  [ "$(pref "$dir/$1" money)" = 4321 ] || fail "$1: the save's money is now '$(pref "$dir/$1" money)'"
  ! ls "$dir/$1" | grep -q corrupt || fail "$1: the save was found broken and moved aside"
  [ "$(cat "$dir/outside/$1.txt")" = "the player's own notes" ] || fail "$1: the file outside the data directory was written"
  [ ! -e "$dir/outside/$1.made" ] || fail "$1: a dangling link made the file it names"
}
launch() {  # NAME: a short run on $dir/NAME, its stderr in $dir/NAME.err
  timeout 120 "$exe" --seconds 3 --data-dir "$dir/$1" --summary-json "$dir/$1.json" > /dev/null 2> "$dir/$1.err" ||
    fail "$1: the launch failed or hung: $(tail -2 "$dir/$1.err")"
}
once() {  # NAME TEXT: TEXT is on the run's stderr exactly once
  [ "$(grep -cF -- "$2" "$dir/$1.err")" = 1 ] || fail "$1: not said once on stderr: $2; stderr: $(grep -F Cannot "$dir/$1.err")"
}

# The log a second name of the save, beside a folder where the old log goes: once the save was emptied
# through it. Now the log is left alone and the session logs to stderr only.
fresh hard gorvenna.log
ln "$dir/hard/preferences.sqlite" "$dir/hard/gorvenna.log"
mkdir -p "$dir/hard/gorvenna.log.1/kept"
launch hard
played hard
once hard "Cannot open the log file \"$dir/hard/gorvenna.log\" (it is a file with other hard links, not a file of its own); this session logs to stderr only"
[ -d "$dir/hard/gorvenna.log.1/kept" ] || fail "the folder in the old log's place was changed"
grep -q 'Found initializer' "$dir/hard.err" || fail "the session's lines are not on stderr"

# A pipe as the log, the old log or the journal never holds up the launch.
for name in gorvenna.log gorvenna.log.1 analytics.jsonl; do
  run="fifo-$name"
  fresh "$run" "$name"
  mkfifo "$dir/$run/$name"
  launch "$run"
  played "$run"
  [ -p "$dir/$run/$name" ] || fail "$run: the pipe was replaced"
done
once fifo-gorvenna.log "Cannot open the log file \"$dir/fifo-gorvenna.log/gorvenna.log\" (it is a named pipe, not a file of its own)"
grep -qF "Cannot keep the previous log as \"$dir/fifo-gorvenna.log.1/gorvenna.log.1\" (it is a named pipe, not a file of its own); it is started afresh" \
  "$dir/fifo-gorvenna.log.1/gorvenna.log" || fail "the pipe in the old log's place was not said in the log"
once fifo-analytics.jsonl "Cannot open the analytics journal \"$dir/fifo-analytics.jsonl/analytics.jsonl\" (it is a named pipe, not a file of its own); events are not written to it"

# Links to the save, outside, and to nothing, at each of the three paths: nothing is written through them.
for name in gorvenna.log gorvenna.log.1 analytics.jsonl; do
  for kind in save outside dangling; do
    run="$kind-$name"
    fresh "$run" "$name"
    case "$kind" in
      save) ln -s preferences.sqlite "$dir/$run/$name" ;;
      outside) ln -s "$dir/outside/$run.txt" "$dir/$run/$name" ;;
      dangling) ln -s "$dir/outside/$run.made" "$dir/$run/$name" ;;
    esac
    launch "$run"
    played "$run"
    [ -L "$dir/$run/$name" ] || fail "$run: the link was replaced"
    case "$name" in
      gorvenna.log) once "$run" "Cannot open the log file \"$dir/$run/$name\" (it is a symbolic link, not a file of its own); this session logs to stderr only" ;;
      gorvenna.log.1) grep -qF "Cannot keep the previous log as \"$dir/$run/$name\" (it is a symbolic link, not a file of its own); it is started afresh" "$dir/$run/gorvenna.log" ||
                        fail "$run: the link in the old log's place was not said in the log" ;;
      analytics.jsonl) once "$run" "Cannot open the analytics journal \"$dir/$run/$name\" (it is a symbolic link, not a file of its own)" ;;
    esac
  done
done
