#!/usr/bin/env bash
source "$(dirname "$0")/../headless_lib.sh" "$@"

# Bad input is refused with a clear message.
printf '1 fly\n' > "$dir/bad.txt"
if "$exe" --script "$dir/bad.txt" --data-dir "$dir/b" 2> "$dir/err.txt"; then fail "bad script accepted"; fi
grep -q "unknown command 'fly'" "$dir/err.txt" || fail "bad script message"
