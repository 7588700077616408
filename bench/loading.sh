#!/usr/bin/env bash
# The load of nestcli: peak memory of `structure` against the input's size,
# and the cost of --sjis on a page that is already Shift-JIS, whole process.
# Usage: bench/loading.sh [BUILD_DIR] [SIZE_MB...]   (default sizes: 10 100)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100)
cli=$build/bin/nestcli
[ -x /usr/bin/time ] || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends time >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$here/timing.sh"

for mb in "${sizes[@]}"; do
  page=$work/page$mb.htm
  bash "$here/make_page.sh" "$page" "$mb"
  bytes=$(stat -c %s "$page")
  for cmd in structure lines; do
    kb=$(peak "$cli" $cmd "$page")
    awk -v k="$kb" -v b="$bytes" -v m="$mb" -v c="$cmd" \
      'BEGIN{printf "%4d MB page: nestcli %-9s peak %7.1f MB = %.2f x input\n", m, c, k/1024, k*1024/b}'
  done
  kb=$(peak "$cli" structure --sjis "$page")
  awk -v k="$kb" -v b="$bytes" -v m="$mb" 'BEGIN{printf "%4d MB page: structure --sjis peak %7.1f MB = %.2f x input\n", m, k/1024, k*1024/b}'
  plain_cmd=("$cli" structure "$page")
  sjis_cmd=("$cli" structure --sjis "$page")
  read -r pb pm sb sm < <(duel 21 plain_cmd sjis_cmd)
  awk -v pb="$pb" -v pm="$pm" -v sb="$sb" -v sm="$sm" -v m="$mb" 'BEGIN{
    printf "%4d MB page: structure %.0f ms, structure --sjis %.0f ms (+%.1f %%), best of 21 by turns\n", m, pb*1000, sb*1000, (sb/pb-1)*100
    printf "%4d MB page: structure %.0f ms, structure --sjis %.0f ms (+%.1f %%), median\n", m, pm*1000, sm*1000, (sm/pm-1)*100}'
done
