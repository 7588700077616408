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

# duel RUNS A B: runs the commands held in the arrays named A and B by
# turns, RUNS times each (so that both meet the same moments of a busy
# machine), and prints "bestA medianA bestB medianB" in seconds. A command
# whose first word is "-rm FILE" has FILE removed before each of its runs.
duel() {
  local runs=$1 r which t0 t1
  local -n _a=$2 _b=$3
  local times_a=() times_b=()
  for ((r = 0; r < runs; ++r)); do
    for which in a b; do
      local -n cmd=_$which
      local run=("${cmd[@]}")
      if [ "${run[0]}" = -rm ]; then
        rm -f "${run[1]}"
        run=("${run[@]:2}")
      fi
      t0=$EPOCHREALTIME
      "${run[@]}" > /dev/null 2>/dev/null || true
      t1=$EPOCHREALTIME
      if [ $which = a ]; then times_a+=("$t0 $t1"); else times_b+=("$t0 $t1"); fi
    done
  done
  _stats() { printf '%s\n' "$@" | awk '{print $2 - $1}' | sort -g |
    awk '{v[NR] = $1} END {printf "%.4f %.4f", v[1], (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
  echo "$(_stats "${times_a[@]}") $(_stats "${times_b[@]}")"
}
