# Sourced by zlb's script tests: `zlb`, the program under test (the script's first argument,
# made absolute), a scratch folder made the current folder and removed at the end, and `fail`.
set -euo pipefail
zlb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
