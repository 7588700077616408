#!/usr/bin/env bash
# engine_deep.sh [BUILD_DIR]: time and peak memory of nestcli (and of the
# window, through engine_window) on pages whose elements never close, next
# to the same pages with their end tags. Prints one line per run:
#   page, command, seconds, peak KB, input bytes, lines, the bound
#   2 x input + 40 bytes per line (KB), output bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cli=$build/bin/nestcli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ignore=$here/../samples/ignore.trm

# A real page of 10 MB, and the same with every </p>, </li>, </td>, </tr> removed.
bash "$here/make_page.sh" "$work/closed.htm" 10
sed -E 's#</(p|li|td|tr|P|LI|TD|TR)>##g' "$work/closed.htm" > "$work/open.htm"
# 30,000 paragraphs without </p> (0.9 MB).
awk 'BEGIN { printf "<html><body>\r\n"; for (i = 0; i < 30000; i++) printf "<p>paragraph %d text text\r\n", i; }' > "$work/paras.htm"

measure() { # page command
  local page=$1 cmd=$2 out=$work/out.txt
  local size lines
  size=$(stat -c %s "$work/$page.htm")
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$cli" "$cmd" "$work/$page.htm" --ignore "$ignore" \
    > /dev/null 2>&1 || true
  lines=$("$cli" lines "$work/$page.htm" --ignore "$ignore" | wc -l)
  read -r secs kb < <(tail -1 "$work/time.txt")
  printf '%-7s %-9s %7.2f s %8d KB  input %9d  lines %7d  bound %7d KB\n' "$page" "$cmd" "$secs" "$kb" "$size" \
    "$lines" $(((2 * size + 40 * lines) / 1024))
}
# The process itself, on a page of one tag: what every run below holds anyway.
printf '<p>' > "$work/tiny.htm"
/usr/bin/time -f '%e %M' -o "$work/time.txt" "$cli" lines "$work/tiny.htm" --ignore "$ignore" > /dev/null
printf 'baseline: nestcli on a page of one tag peaks at %d KB\n' "$(tail -1 "$work/time.txt" | cut -d' ' -f2)"
for page in closed open paras; do
  for cmd in structure lines tree save; do measure $page $cmd; done
  "$cli" lines "$work/$page.htm" --ignore "$ignore" > "$work/$page.txt"
  /usr/bin/time -f '%e %M' -o "$work/time.txt" "$cli" check "$work/$page.txt" --ignore "$ignore" > /dev/null || true
  read -r secs kb < <(tail -1 "$work/time.txt")
  printf '%-7s %-9s %7.2f s %8d KB  (indented text %d bytes)\n' "$page" check "$secs" "$kb" \
    "$(stat -c %s "$work/$page.txt")"
  rm -f "$work/$page.txt"
done

# The window, to the finished tree (with the trace), on the page with and
# without its end tags.
if [ -x "$build/bin/engine_window" ]; then
  for page in closed open; do "$build/bin/engine_window" "$work/$page.htm" "$ignore" 2> /dev/null; done
fi

# 1,000,000 unclosed <a>: about 1 TB of indented text. The first 4 GB of it
# streamed through a pipe that is then closed: the memory stays flat and the
# tool ends at once, without a message.
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "<a>"; }' > "$work/deep.htm"
start=$(date +%s.%N)
/usr/bin/time -f '%e %M' -o "$work/time.txt" "$cli" structure "$work/deep.htm" --ignore "$ignore" \
  2> "$work/err.txt" | head -c 4000000000 > /dev/null || true
read -r secs kb < <(tail -1 "$work/time.txt")
printf 'deep    structure | head -c 4 GB: %.2f s, peak %d KB, input %d bytes, stderr %d bytes\n' "$secs" "$kb" \
  "$(stat -c %s "$work/deep.htm")" "$(stat -c %s "$work/err.txt")"
