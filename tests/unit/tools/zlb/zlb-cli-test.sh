#!/usr/bin/env bash
# The zlb command line on Linux: each command's exit status and output, names converted
# between UTF-8 and the archive's 1251, one-line messages on failure.
. "$(dirname "$0")/script-test-setup.sh"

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

# libdeflate's strongest level packs, and the thread count does not change the archive's bytes.
"$zlb" create t1.zlb src --level 12 --threads 1 >/dev/null || fail "create --level 12 --threads 1"
"$zlb" create t3.zlb src --level 12 --threads 3 >/dev/null || fail "create --level 12 --threads 3"
cmp -s t1.zlb t3.zlb || fail "one thread and three make the same archive"
"$zlb" test t3.zlb >/dev/null || fail "test t3.zlb"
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

# Damaged entries, the archive CRC made right again (gzip's trailer holds the same CRC-32), so
# that the test reaches them: zlb test names the entry and what is wrong with it.
reseal() {
  local body=$(($(stat -c %s "$1") - 36))
  head -c "$body" "$1" | gzip -c | tail -c 8 | head -c 4 |
    dd of="$1" bs=1 seek="$body" conv=notrunc status=none
}
put() {  # put FILE OFFSET BYTES (printf escapes)
  printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
  reseal "$1"
}
size=$(stat -c %s s.zlb)
dir=$(od -An -t d4 -j $((size - 36 + 16)) -N 4 s.zlb | tr -d ' ')
cp s.zlb damaged.zlb && put damaged.zlb 0 'J'  # the first byte of a.txt's stored "hello"
expected='entry 0 (a.txt): CRC differs$' expect_failure "test of a changed entry" test damaged.zlb
cp s.zlb damaged.zlb && put damaged.zlb $((dir + 2)) ':'  # a.txt's name becomes a:txt
expected='entry 0 (a:txt): a name that could leave the destination folder$' \
  expect_failure "test of an unsafe name" test damaged.zlb
cp s.zlb damaged.zlb && put damaged.zlb $((dir + 532 + 520)) '\x00\xff\xff\x7f'
expected='entry 1 (empty): data outside the archive$' \
  expect_failure "test of an entry whose data lie outside" test damaged.zlb
cp a.zlb damaged.zlb && put damaged.zlb 0 '\x00'  # no zlib header at a.txt's data
expected='entry 0 (a.txt): data cannot be read or inflated$' \
  expect_failure "test of an entry that does not inflate" test damaged.zlb
expected='level' expect_failure "create with level 13" create x.zlb src --level 13
expected='threads' expect_failure "create with 65 threads" create x.zlb src --threads 65
expected='required' expect_failure "extract without DEST" extract a.zlb
mkdir -p cn && printf x > cn/中.txt
expected='code page 1251' expect_failure "create with a name outside 1251" create cn.zlb cn
[ ! -e cn.zlb ] || fail "no archive is left after a failed create"
echo "zlb command line: OK"
