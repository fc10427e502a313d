# Sourced by every headless run in tests/app/runs/: "$exe" is the headless executable, "$dir" a fresh folder
# removed at exit, "$assets" the repository's assets.
set -euo pipefail
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
assets="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../assets" && pwd)"
fail() { echo "FAIL: $*"; exit 1; }
# value FILE KEY: one summary value of a --summary-json file.
value() { sed -n "s/.*\"$2\": \"\\([^\"]*\\)\".*/\\1/p" "$1"; }
