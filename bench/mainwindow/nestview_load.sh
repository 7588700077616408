#!/usr/bin/env bash
# nestview's load timed as a whole process: `nestview --open PAGE
# --quit-after-load` (offscreen, the trace written beside the page) against
# `nestcli tree` on the same page, best of N runs, with nestview's peak
# memory. Usage: bench/mainwindow/nestview_load.sh [SIZES_MB...] (default 10 100)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD:-$here/../../build}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config
cd "$work"

seconds() { # wall time of one run (bash's microsecond clock)
  local t0=$EPOCHREALTIME
  "$@" > /dev/null 2>"$work/err" || { echo "failed: $* ($(cat "$work/err"))" >&2; exit 1; }
  awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN{printf "%.3f", b-a}'
}
best() { # best of 3
  local b=999999 t
  for _ in 1 2 3; do
    rm -f runlog.log
    t=$(seconds "$@")
    b=$(echo "$t $b" | awk '{print ($1 < $2) ? $1 : $2}')
  done
  echo "$b"
}

for mb in "${sizes[@]}"; do
  bash "$here/../make_page.sh" "page$mb.htm" "$mb"
  t_cli=$(best "$build/bin/nestcli" tree --sjis "page$mb.htm")
  t_view=$(best "$build/bin/nestview" --open "page$mb.htm" --quit-after-load)
  rm -f runlog.log
  peak=$(/usr/bin/time -f %M "$build/bin/nestview" --open "page$mb.htm" --quit-after-load 2>&1 >/dev/null | tail -1)
  trace=$(stat -c %s runlog.log)
  awk -v mb="$mb" -v v="$t_view" -v c="$t_cli" -v p="$peak" -v t="$trace" 'BEGIN{
    printf "%4d MB page: nestview to the finished tree %.2f s (nestcli tree %.2f s, %.1fx), peak %.0f MB, trace %.0f MB\n",
           mb, v, c, v / c, p / 1024, t / 1048576 }'
  rm -f "page$mb.htm" runlog.log
done
