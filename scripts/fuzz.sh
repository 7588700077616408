#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer + UBSan) in
# build-fuzz/ and runs them.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]   fuzz each target SECONDS (default 60)
#   bash scripts/fuzz.sh --replay [TARGET...]    run every input of the seed corpora once
#
# Seeds come from fuzz/corpus/<target>/ (small, kept in the repository); what
# a run finds on the way goes to build-fuzz/found/<target>/, so the next run
# starts from there. A finding stops the run with the fuzzer's report and
# the failing input saved as build-fuzz/crash-<target>-*; the status is 1.
set -euo pipefail
cd "$(dirname "$0")/.."

replay=0
seconds=60
if [ "${1:-}" = "--replay" ]; then
  replay=1
  shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
all=(pass tree saving paircheck ignorelist loading nkf cp932 cmdline version)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQUILLON_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/%/_fuzz}" >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for t in "${targets[@]}"; do
  bin=build-fuzz/fuzz/${t}_fuzz
  seeds=fuzz/corpus/$t
  found=build-fuzz/found/$t
  mkdir -p "$found"
  log=build-fuzz/${t}.log
  start=$(date +%s)
  # The pass's output grows with the square of the nesting depth: inputs of
  # 4 KB still reach outputs past its 1 MB streaming pieces.
  maxlen=16384
  [ "$t" = pass ] && maxlen=4096
  if [ $replay -eq 1 ]; then
    if "$bin" -runs=0 "$seeds" >"$log" 2>&1; then
      echo "$t: replayed $(find "$seeds" -type f | wc -l) seeds, no finding"
    else
      echo "$t: FINDING while replaying the seeds (log: $log)"; tail -30 "$log"; status=1
    fi
  else
    if "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=$maxlen \
         -artifact_prefix="build-fuzz/crash-$t-" -print_final_stats=1 "$found" "$seeds" >"$log" 2>&1; then
      runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
      echo "$t: $(( $(date +%s) - start )) s, $runs inputs, no finding"
    else
      echo "$t: FINDING (log: $log)"; grep -E 'property failed|ERROR|SUMMARY|Test unit written' "$log" | head -10; status=1
    fi
  fi
done
exit $status
