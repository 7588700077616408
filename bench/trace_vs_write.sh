#!/usr/bin/env bash
# What the trace costs against what its bytes cost: `nestcli structure` with
# --trace, the same without it, and a plain write (dd, 1 MB blocks) of as
# many bytes as the trace holds, to the same folder, in the same run; the
# best of 7 runs each, every file removed before its run and outside the
# timing. Usage: bench/trace_vs_write.sh [BUILD_DIR] [PAGE] [DIR]
# (PAGE: a 10 MB page is made when not given; DIR: where the trace and the
# plain file go, a fresh folder under /tmp when not given).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cli=$build/bin/nestcli
work=$(mktemp -d "${3:-/tmp}/trace_vs_write.XXXXXX")
trap 'rm -rf "$work"' EXIT
page=${2:-}
if [ -z "$page" ]; then
  page=$work/page10.htm
  bash "$here/make_page.sh" "$page" 10
fi
trace=$work/runlog.log
plain=$work/plain.out

best() { # FILE_TO_REMOVE COMMAND...: best wall time in seconds of 7 runs
  local gone=$1 b=999999 t0 t1 t
  shift
  for _ in 1 2 3 4 5 6 7; do
    rm -f "$gone"
    sync "$work" 2>/dev/null || true
    t0=$EPOCHREALTIME
    "$@" > /dev/null 2>&1
    t1=$EPOCHREALTIME
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.4f", b-a}')
    b=$(echo "$t $b" | awk '{print ($1 < $2) ? $1 : $2}')
  done
  echo "$b"
}

t_trace=$(best "$trace" "$cli" structure "$page" --trace "$trace")
bytes=$(stat -c %s "$trace")
t_pass=$(best "$trace" "$cli" structure "$page")
t_write=$(best "$plain" dd if=/dev/zero of="$plain" bs=1M count="$bytes" iflag=count_bytes)
rm -f "$trace" "$plain"

awk -v tr="$t_trace" -v pa="$t_pass" -v wr="$t_write" -v n="$bytes" -v page="$(stat -c %s "$page")" 'BEGIN{
  printf "page %.1f MB, trace %.1f MB\n", page / 1e6, n / 1e6
  printf "  nestcli structure --trace   %6.0f ms\n", tr * 1000
  printf "  nestcli structure           %6.0f ms\n", pa * 1000
  printf "  plain write of %.0f bytes   %6.0f ms\n", n, wr * 1000
  printf "  with trace / plain write = %.2f; (with - without trace) / plain write = %.2f\n", tr / wr, (tr - pa) / wr
}'
