#!/usr/bin/env bash
# make_page.sh OUT SIZE_MB: a realistic Shift-JIS page of about SIZE_MB made
# from real Japanese HTML pages (Debian's debian-reference-ja), repeated.
set -euo pipefail
out=$1
mb=${2:-10}
src=/usr/share/debian-reference
if ! ls $src/*.ja.html >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debian-reference-ja >/dev/null
fi
one=$(mktemp)
trap 'rm -f "$one"' EXIT
for f in $src/*.ja.html; do iconv -c -f UTF-8 -t CP932 "$f"; done > "$one"
: > "$out"
target=$((mb * 1024 * 1024))
while [ "$(stat -c %s "$out")" -lt $target ]; do cat "$one" >> "$out"; done
truncate -s $target "$out"
