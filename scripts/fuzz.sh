#!/usr/bin/env bash
# Runs one fuzz target for a while: scripts/fuzz.sh TARGET SECONDS
#   TARGET: scene, png, input, profile, controller, datetime, layers (fuzz/fuzz_TARGET.cpp)
# Builds with clang, libFuzzer, ASan and UBSan into build-fuzz/. The corpus grows in
# build-fuzz/corpus/TARGET, seeded from fuzz/seeds/TARGET; crashes land in build-fuzz/crashes/.
# Inputs may grow to 1 MiB: deep nesting and long files need more than libFuzzer's usual 4 KiB.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}
"$root/scripts/deps.sh"
command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
dir="$root/build-fuzz"
if [[ ! -f "$dir/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSWARMCLIMB_FUZZ=ON -DSWARMCLIMB_BENCH=OFF >/dev/null
fi
cmake --build "$dir" --target "fuzz_$target"
mkdir -p "$dir/corpus/$target" "$dir/crashes"
seeds=()
[[ -d "$root/fuzz/seeds/$target" ]] && seeds=("$root/fuzz/seeds/$target")
cd "$dir"
exec "./fuzz_$target" -max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$dir/crashes/$target-" \
  "corpus/$target" "${seeds[@]}"
