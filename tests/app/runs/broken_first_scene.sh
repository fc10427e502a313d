#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# A broken first scene ends the run with an error, never with a half-loaded world.
# The files themselves: a linked assets folder (or file) copied as a link would have the real Boot.json
# overwritten through it.
cp -rL "$assets" "$dir/broken-scene"
for broken in '{"objects": [{"name": 5}]}' '{"objects": [{"name": "B", "children": [{"template": "Nowhere/Missing"}]}]}'; do
  printf '%s' "$broken" > "$dir/broken-scene/scenes/Boot.json"
  rm -rf "$dir/c"
  if "$exe" --seconds 1 --assets "$dir/broken-scene" --data-dir "$dir/c" > /dev/null 2> "$dir/err.txt"; then fail "broken first scene accepted: $broken"; fi
  grep -q "the first scene could not be loaded" "$dir/err.txt" || fail "no error line for a broken first scene: $broken"
  grep -q "The first scene 'Boot' could not be loaded" "$dir/c/gorvenna.log" || fail "broken first scene not named in the log"
done
