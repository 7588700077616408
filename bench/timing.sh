# Timing helpers for the benchmark scripts (source this file).

# best RUNS COMMAND...: the best wall time in seconds of RUNS runs of the
# command, its output thrown away (bash's microsecond clock, no forks).
best() {
  local runs=$1 b=999999 t0 t1 t
  shift
  for ((r = 0; r < runs; ++r)); do
    t0=$EPOCHREALTIME
    "$@" > /dev/null 2>/dev/null || true
    t1=$EPOCHREALTIME
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.4f", b-a}')
    b=$(echo "$t $b" | awk '{print ($1 < $2) ? $1 : $2}')
  done
  echo "$b"
}

# peak COMMAND...: the command's peak resident memory in KB.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

# ms SECONDS: "N ms".
ms() { awk -v s="$1" 'BEGIN{printf "%.0f ms", s*1000}'; }
