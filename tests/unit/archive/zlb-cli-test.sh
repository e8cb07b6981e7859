#!/usr/bin/env bash
# The zlb command line on Linux: each command's exit status and output, names converted
# between UTF-8 and the archive's 1251, one-line messages on failure.
set -euo pipefail
zlb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p src/Bin/BMP "src/Документы"
printf 'hello\n' > src/a.txt
head -c 300000 /dev/urandom > src/Bin/BMP/noise.bin
seq 1 50000 > src/Bin/seq.txt
printf 'текст' > "src/Документы/Отчёт.txt"
: > src/empty

"$zlb" create a.zlb src --level 9 >/dev/null || fail "create"
"$zlb" create s.zlb src --store --plain-dir >/dev/null || fail "create --store --plain-dir"

list=$("$zlb" list a.zlb) || fail "list"
grep -q 'Документы\\Отчёт.txt' <<<"$list" || fail "list shows the 1251 name in UTF-8: $list"
grep -q 'Bin\\BMP\\noise.bin' <<<"$list" || fail "list shows FilePath in Windows form"
grep -qE '^ +300000 +compressed +Bin' <<<"$list" || fail "list shows size and kind"
grep -qE '^ +[0-9]+ +5 entries$' <<<"$list" || fail "list ends with a total: $list"
"$zlb" list s.zlb | grep -q ' stored ' || fail "stored entries are listed as stored"

"$zlb" test a.zlb >/dev/null || fail "test a.zlb"
"$zlb" test s.zlb >/dev/null || fail "test s.zlb"

for archive in a.zlb s.zlb; do
  rm -rf out
  "$zlb" extract "$archive" out/нов 2>err || fail "extract $archive: $(cat err)"
  [ ! -s err ] || fail "no progress bar when stderr is not a terminal"
  diff -r src out/нов >/dev/null || fail "extract $archive gives back the folder"
done

# Failures: status 1 and one line on stderr.
expect_failure() {
  local what=$1; shift
  local status=0
  "$zlb" "$@" >/dev/null 2>err || status=$?
  [ "$status" -eq 1 ] || fail "$what: exit status 1 expected, got $status"
  [ "$(wc -l <err)" -eq 1 ] || fail "$what: one line expected, got: $(cat err)"
  grep -q "$expected" err || fail "$what: '$expected' expected, got: $(cat err)"
}
expected='Не найден файл архива' expect_failure "list of a missing archive" list missing.zlb
cp a.zlb bad.zlb
printf 'X' | dd of=bad.zlb bs=1 seek=100 conv=notrunc status=none
expected='Файл архива поврежден' expect_failure "test of a damaged archive" test bad.zlb
expected='level' expect_failure "create with level 10" create x.zlb src --level 10
expected='required' expect_failure "extract without DEST" extract a.zlb
mkdir -p cn && printf x > cn/中.txt
expected='code page 1251' expect_failure "create with a name outside 1251" create cn.zlb cn
[ ! -e cn.zlb ] || fail "no archive is left after a failed create"
echo "zlb command line: OK"
