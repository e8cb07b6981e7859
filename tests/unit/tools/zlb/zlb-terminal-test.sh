#!/usr/bin/env bash
# zlb extract with standard error on a terminal, where it draws its progress bar. `script`
# (util-linux) runs the command on a pseudo-terminal and returns the command's exit status.
. "$(dirname "$0")/script-test-setup.sh"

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

# The bar counts the bytes each entry reports: twenty files of 500 bytes take it up through
# every fifth percent, one file each, to 100 % (a bar that counted a guessed 4096 bytes per
# report would leap from 0 to 40 % and fall back to 5 % at the next file).
mkdir -p many
for i in $(seq 10 29); do head -c 500 /dev/zero > "many/f$i"; done
"$zlb" create m.zlb many >/dev/null || fail "create m.zlb"
on_terminal extract m.zlb mout || fail "extract of many files on a terminal: $(cat shown)"
diff -r many mout >/dev/null || fail "extract of many files gives back the folder"
shown_percents=$(grep -oE '[0-9]+%' shown | tr -d % | uniq | tr '\n' ' ')
[ "$shown_percents" = "$(seq 0 5 100 | tr '\n' ' ')" ] ||
  fail "the bar goes up by each file's share: $shown_percents"

# A damaged FileSize makes the bar's total smaller than what the entries before it write: the
# bar stops at 100 %, the sound entry is extracted, and the damaged one fails with its own
# message. Record 1 of a plain directory (b.txt; the directory is the last 2 x 532 bytes before
# the trailer) gets FileSize -150000, and the archive CRC is made again (gzip ends with the
# CRC-32 of what it packed).
mkdir -p two
head -c 200000 /dev/zero > two/a.txt
printf 'b' > two/b.txt
"$zlb" create --plain-dir d.zlb two >/dev/null || fail "create d.zlb"
size=$(stat -c %s d.zlb)
printf '\x10\xb6\xfd\xff' | dd of=d.zlb bs=1 seek=$((size - 36 - 532 + 512)) conv=notrunc status=none
head -c $((size - 36)) d.zlb | gzip -c | tail -c 8 | head -c 4 |
  dd of=d.zlb bs=1 seek=$((size - 36)) conv=notrunc status=none
if on_terminal extract d.zlb dout; then fail "extract of a damaged FileSize succeeded"; fi
grep -q 'Файл (1) поврежден' shown || fail "entry 1 is reported as damaged: $(cat shown)"
grep -q '100%' shown || fail "the bar stops at 100 %: $(cat shown)"
grep -oE '[0-9]+%' shown | tr -d % | awk '$1 > 100 { exit 1 }' || fail "the bar runs past 100 %"
cmp -s two/a.txt dout/a.txt || fail "the sound entry is extracted"
echo "zlb on a terminal: OK"
