#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# The layer table is read before any scene; a broken one stops the launch and names the file.
mkdir -p "$dir/broken-assets"
printf '{"layers": {' > "$dir/broken-assets/layers.json"
if "$exe" --assets "$dir/broken-assets" --data-dir "$dir/l" 2> "$dir/err.txt"; then fail "broken layer table accepted"; fi
grep -q "layer table $dir/broken-assets/layers.json: is not valid JSON" "$dir/err.txt" || fail "broken layer table message"
