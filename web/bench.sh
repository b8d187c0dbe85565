#!/usr/bin/env bash
# The web build's figures, as one benchmark JSON file for ./bench's table:
#   web/bench.sh OUT.json NATIVE_CROWD.json NATIVE_MOMENT.json
#   the crowd frame of 1,000 climbers in wasm under node against native (from NATIVE_CROWD.json)
#   level 1 played by the bot under node: game time over wall time
#   the page's download, gzipped
#   load to the first frame of level 1 in headless chromium, from a local server
#   a phone's frame: level 4's boss fight in headless chromium, the CPU slowed 4x (median and
#   99th percentile), beside the same moment's native frame (from NATIVE_MOMENT.json)
#   the same moment in wasm under node, no drawing, beside the native one (for information: it
#   tells the browser's own cost apart from the wasm's)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
native=$2
native_moment=$3
game=$root/build-web/game
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$root/web/env.sh"

"$root/web/deps.sh" "$root/build-web/deps" --bench >&2
"$root/web/build.sh" >&2
cmake "$game" >/dev/null  # sees the benchmark library
cmake --build "$game" --target bench_crowd_web bench_moment_web >&2

(cd "$root" && "${web_node[@]}" "$game/bench_crowd_web.js" --benchmark_filter=BM_CrowdFrame1000 \
  --benchmark_out="$work/crowd.json" --benchmark_out_format=json >&2)
(cd "$root" && "${web_node[@]}" "$game/bench_moment_web.js" \
  --benchmark_out="$work/moment_node.json" --benchmark_out_format=json >&2)

start=$(date +%s.%N)
"${web_node[@]}" "$game/swarmclimb_node.js" --headless --autoplay --levels 1 --data "$work/data" --trace "$work/bot.jsonl" >&2
end=$(date +%s.%N)

node "$root/web/e2e/load.mjs" 3 > "$work/load.json"
# A failed play is reported in the table as not measured, with its reason; the rest still counts.
node "$root/web/e2e/moment.mjs" 3 > "$work/moment.json" || true

python3 - "$out" "$native" "$native_moment" "$work" "$start" "$end" "$game/page" <<'PY'
import glob, gzip, json, os, sys
out, native, native_moment, work, start, end, page = sys.argv[1:]
def figure(file, name):
    for run in json.load(open(file))["benchmarks"]:
        if run["name"].startswith(name) and "fig_ours" in run:
            return run["fig_ours"]
    return None
def crowd_ms(file):
    ms = figure(file, "BM_CrowdFrame1000")
    if ms is None:
        raise SystemExit(f"no crowd frame figure in {file}")
    return ms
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
for bench, what in [("BM_HardestMomentFrame/50", "median"), ("BM_HardestMomentFrame/99", "99th percentile")]:
    name = f"web: level 4, top to outcome, wasm under node, no drawing ({what})"
    run = {"name": name, "label": name + "|ms", "fig_ours": figure(os.path.join(work, "moment_node.json"), bench)}
    if run["fig_ours"] is None:
        runs.append({"name": name, "error_occurred": True, "error_message": "bench_moment_web printed no figure"})
        continue
    ref = figure(native_moment, bench) if os.path.exists(native_moment) else None
    if ref is not None:
        run["fig_ref"] = ref
    runs.append(run)
# The phone's frame: its target holds for the browser's figure; the native one is shown beside it.
try:
    moment = json.load(open(os.path.join(work, "moment.json")))
except (OSError, ValueError):
    moment = {"error": "web/e2e/moment.mjs printed no result (its output is above)"}
for key, what, bench, target in [("median_ms", "median", "BM_HardestMomentFrame/50", 8),
                                 ("p99_ms", "99th percentile", "BM_HardestMomentFrame/99", 16.7)]:
    name = f"web: level 4, top to outcome, page frame, CPU 4x throttled ({what})"
    if "error" in moment:
        runs.append({"name": name, "error_occurred": True, "error_message": moment["error"]})
        continue
    run = {"name": name, "label": name + "|ms", "fig_ours": moment[key], "fig_target": target, "fig_min": 0,
           "fig_target_ours": 1, "frames": moment["frames"]}
    ref = figure(native_moment, bench) if os.path.exists(native_moment) else None
    if ref is not None:
        run["fig_ref"] = ref
    runs.append(run)
json.dump({"benchmarks": runs}, open(out, "w"), indent=1)
PY
