#!/usr/bin/env bash
# What the trace costs against what its bytes cost: `nestcli structure` with
# --trace, the same without it, and a plain write (dd, 1 MB blocks) of as
# many bytes as the trace holds, to the same folder, in the same run, the
# traced run and the write by turns, every file removed before its run.
# Usage: bench/trace_vs_write.sh [BUILD_DIR] [PAGE] [DIR]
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

source "$here/timing.sh"

# The trace's size, from one run.
rm -f "$trace"
"$cli" structure "$page" --trace "$trace" > /dev/null
bytes=$(stat -c %s "$trace")
rm -f "$trace"

# Each pair of runs by turns, the best of 15 and the median; every file
# is removed before its run.
traced=(-rm "$trace" "$cli" structure "$page" --trace "$trace")
untraced=("$cli" structure "$page")
written=(-rm "$plain" dd if=/dev/zero of="$plain" bs=1M count="$bytes" iflag=count_bytes)
read -r t_trace m_trace t_write m_write < <(duel 15 traced written)
read -r t_pass m_pass _ _ < <(duel 15 untraced untraced)
rm -f "$trace" "$plain"

awk -v tr="$t_trace" -v pa="$t_pass" -v wr="$t_write" -v mtr="$m_trace" -v mpa="$m_pass" -v mwr="$m_write" \
    -v n="$bytes" -v page="$(stat -c %s "$page")" 'BEGIN{
  printf "page %.1f MB, trace %.1f MB; best of 15 (median), by turns\n", page / 1e6, n / 1e6
  printf "  nestcli structure --trace   %6.0f ms (%.0f)\n", tr * 1000, mtr * 1000
  printf "  nestcli structure           %6.0f ms (%.0f)\n", pa * 1000, mpa * 1000
  printf "  plain write of %.0f bytes   %6.0f ms (%.0f)\n", n, wr * 1000, mwr * 1000
  printf "  with trace / plain write = %.2f (%.2f); (with - without trace) / plain write = %.2f\n", tr / wr, mtr / mwr, (tr - pa) / wr
}'
