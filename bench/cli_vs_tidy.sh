#!/usr/bin/env bash
# Whole-process timing of `nestcli structure` against tidy on the same page,
# and peak memory of nestcli on a 100 MB page. Usage: bench/cli_vs_tidy.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cli=$build/bin/nestcli
need=()
command -v tidy >/dev/null || need+=(tidy)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/make_page.sh" "$work/page10.htm" 10
list=$here/../samples/ignore.trm

source "$here/timing.sh"

cd "$work"
t_cli=$(best 9 "$cli" structure page10.htm --ignore "$list")
t_trace=$(best 9 sh -c "rm -f runlog.log; '$cli' structure page10.htm --ignore '$list' --trace runlog.log")
t_tidy=$(best 9 tidy -q -indent --force-output yes --show-warnings no -raw page10.htm)
echo "10 MB page, whole process (best of 9):"
echo "  nestcli structure          $(ms "$t_cli")"
echo "  nestcli structure --trace  $(ms "$t_trace")"
echo "  tidy -indent               $(ms "$t_tidy")"
awk -v a="$t_cli" -v b="$t_tidy" -v c="$t_trace" 'BEGIN{printf "  tidy / nestcli = %.1fx, tidy / nestcli --trace = %.1fx\n", b/a, b/c}'

echo "peak memory (max RSS) against input size, nestcli lines (holds the whole output and its lines):"
for mb in 25 50 100; do
  bash "$here/make_page.sh" "page$mb.htm" $mb
  /usr/bin/time -f "%M %e" -o time.txt "$cli" lines "page$mb.htm" --ignore "$list" > out.txt
  out=$(tail -1 time.txt)
  in_b=$(stat -c %s "page$mb.htm"); out_b=$(stat -c %s out.txt)
  echo "$mb $out $in_b $out_b" | awk '{printf "  %3d MB in, %5.0f MB out: max RSS %6.0f MB = %.2f x (in+out), %.2f s\n", $1, $5/1048576, $2/1024, ($2*1024)/($4+$5), $3}'
  rm -f "page$mb.htm" out.txt
done
