#!/usr/bin/env bash
# zlb extract with standard error on a terminal, where it draws its progress bar. `script`
# (util-linux) runs the command on a pseudo-terminal and returns the command's exit status.
set -euo pipefail
zlb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs zlb on a pseudo-terminal; what it wrote to the terminal goes to the file `shown`.
on_terminal() {
  local command=$zlb
  for argument in "$@"; do command+=" $(printf '%q' "$argument")"; done
  script -qec "$command" /dev/null </dev/null >shown
}

mkdir -p src/Bin "src/Документы"
seq 1 40000 > src/a.txt
head -c 100000 /dev/zero > src/Bin/zeros.bin
printf 'текст' > "src/Документы/Отчёт.txt"
: > src/empty
"$zlb" create a.zlb src >/dev/null || fail "create"

on_terminal extract a.zlb out || fail "extract on a terminal: $(cat shown)"
diff -r src out >/dev/null || fail "extract on a terminal gives back the folder"
grep -q '100%' shown || fail "the bar reaches 100 %: $(cat shown)"
echo "zlb on a terminal: OK"
