#!/usr/bin/env bash
# The web build's figures, as one benchmark JSON file for ./bench's table: web/bench.sh OUT.json NATIVE_CROWD.json
#   the crowd frame of 1,000 climbers in wasm under node against native (from NATIVE_CROWD.json)
#   level 1 played by the bot under node: game time over wall time
#   the page's download, gzipped
#   load to the first frame of level 1 in headless chromium, from a local server
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
native=$2
game=$root/build-web/game
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/web/env.sh"

"$root/web/deps.sh" "$root/build-web/deps" --bench >&2
"$root/web/build.sh" >&2
cmake "$game" >/dev/null  # sees the benchmark library
cmake --build "$game" --target bench_crowd_web >&2

(cd "$root" && "${web_node[@]}" "$game/bench_crowd_web.js" --benchmark_filter=BM_CrowdFrame1000 \
  --benchmark_out="$work/crowd.json" --benchmark_out_format=json >&2)

start=$(date +%s.%N)
"${web_node[@]}" "$game/swarmclimb_node.js" --headless --autoplay --levels 1 --data "$work/data" --trace "$work/bot.jsonl" >&2
end=$(date +%s.%N)

node "$root/web/e2e/load.mjs" 3 > "$work/load.json"

python3 - "$out" "$native" "$work" "$start" "$end" "$game/page" <<'PY'
import glob, gzip, json, os, sys
out, native, work, start, end, page = sys.argv[1:]
def crowd_ms(file):
    for run in json.load(open(file))["benchmarks"]:
        if run["name"].startswith("BM_CrowdFrame1000"):
            return run["fig_ours"]
    raise SystemExit(f"no crowd frame figure in {file}")
game_time = max(json.loads(l)["time"] for l in open(os.path.join(work, "bot.jsonl")) if '"outcome"' in l)
wall = float(end) - float(start)
files = [f for f in glob.glob(os.path.join(page, "*")) if os.path.isfile(f)]
gz = sum(len(gzip.compress(open(f, "rb").read(), 9)) for f in files)
load = json.load(open(os.path.join(work, "load.json")))
figures = [
    ("web: 1,000-climber level frame in wasm under node, against native|ms", crowd_ms(os.path.join(work, "crowd.json")), crowd_ms(native), 1.3, 0),
    ("web: level 1 by the bot under node, game time / wall time|x", game_time / wall, None, 60, 1),
    ("web: the page's download, gzipped|MB", gz / 1e6, None, 3, 0),
    ("web: load to the first frame of level 1, headless chromium, local server (best of 3)|ms", load["best_ms"], None, 1500, 0),
]
runs = []
for label, ours, ref, target, minimum in figures:
    run = {"name": label.split("|")[0], "label": label, "fig_ours": ours, "fig_target": target, "fig_min": minimum}
    if ref is not None:
        run["fig_ref"] = ref
    runs.append(run)
json.dump({"benchmarks": runs}, open(out, "w"), indent=1)
PY
