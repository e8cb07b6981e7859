# Shared by the benchmarks (sourced, not run): the mixed data set and timing helpers.

# Paths whose every name Windows can hold and the archive's 1251 code page can write: plain
# ASCII, no device names, not too deep.
usable_paths() {
  grep -E '^[A-Za-z0-9._/+-]{1,180}$' |
    grep -viE '/(con|prn|aux|nul|com[1-9]|lpt[1-9])(\.[^/]*)?(/|$)' |
    grep -vE '/\.{1,2}(/|$)'
}

make_mixed() {
  local dest=$1 limit=$((200 * 1024 * 1024)) total=0 size
  mkdir -p "$dest"
  # Round-robin over several trees so the set mixes kinds of files, sorted for repeatability.
  while IFS= read -r file; do
    size=$(stat -c %s "$file")
    [ "$size" -le $((16 * 1024 * 1024)) ] || continue
    mkdir -p "$dest/$(dirname "${file#/usr/}")"
    cp "$file" "$dest/${file#/usr/}"
    total=$((total + size))
    [ "$total" -lt "$limit" ] || break
  done < <(paste -d '\n' \
             <(find /usr/lib -type f 2>/dev/null | usable_paths | sort) \
             <(find /usr/share -type f 2>/dev/null | usable_paths | sort) \
             <(find /usr/bin /usr/libexec /usr/include -type f 2>/dev/null | usable_paths | sort) |
           grep -v '^$')
}

now_ns() { date +%s%N; }

# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
