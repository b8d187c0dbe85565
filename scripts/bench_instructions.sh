#!/usr/bin/env bash
# Instruction counts of the crowd step under callgrind, engine against plain Bullet: unlike wall
# time they do not move with the machine's load. Usage: scripts/bench_instructions.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$build/bench_physics" --instructions >"$out/log" 2>&1 ||
  { cat "$out/log" >&2; exit 1; }
# Each dump names its phase ("engine-1000", "bullet-1000") and sums its instructions.
for f in "$out"/cg.*; do
  phase=$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")
  [[ -n "$phase" ]] && echo "$phase $(sed -n 's/^summary: //p' "$f")"
done | sort | awk '
  { split($1, p, "-"); count[p[1], p[2]] = $2; sizes[p[2]] = 1 }
  END { for (n in sizes) printf "crowd of %s, 10 steps: engine %d, raw Bullet %d instructions, ratio %.3f\n",
        n, count["engine", n], count["bullet", n], count["engine", n] / count["bullet", n] }'
