#!/usr/bin/env bash
# zlb extract onto a disk that fills up: the message is the platform's "Disk full", not the
# damaged-entry message that reading, inflating or a CRC failure give. The disk is a 1 MB tmpfs
# mounted in a mount namespace of the test's own, so nothing outside the test sees it. Where no
# mount is permitted the test is skipped (exit 77); the mapping of a write that finds no room is
# still shown by the file layer's own test against /dev/full.
. "$(dirname "$0")/script-test-setup.sh"

mkdir -p src/Bin disk
printf 'first\n' > src/a.txt
head -c 3000000 /dev/zero > src/Bin/big.bin  # 3 MB: compresses to little, fills the disk
"$zlb" create a.zlb src --level 9 >/dev/null || fail "create"

# Runs `zlb extract a.zlb disk` with a 1 MB tmpfs on disk/, as root or in a user namespace.
extract_onto_small_disk() {
  local script='mount -t tmpfs -o size=1m tmpfs disk && exec "$0" extract a.zlb disk'
  unshare --mount --propagation private sh -c "$script" "$zlb" 2>err && return 0
  grep -q 'Disk full\|поврежден' err && return 1
  unshare --user --map-root-user --mount sh -c "$script" "$zlb" 2>err && return 0
  grep -q 'Disk full\|поврежден' err && return 1
  echo "no tmpfs can be mounted here, skipped: $(cat err)"
  exit 77
}

if extract_onto_small_disk; then fail "extracting 3 MB onto a 1 MB disk succeeded"; fi
[ "$(wc -l < err)" -eq 1 ] || fail "one line on stderr: $(cat err)"
grep -q 'Disk full' err || fail "the message says the disk is full: $(cat err)"
echo "ok: $(cat err)"
