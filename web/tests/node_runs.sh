#!/usr/bin/env bash
# The web build's game under node: a bot run records its input and a replay of it writes the
# same trace byte for byte; the bot's level outcomes match the desktop build's (their traces may
# differ by a frame or two, floating point differs, so only outcomes are compared).
#   node_runs.sh NODE_PROGRAM [DESKTOP_PROGRAM]
set -euo pipefail
program=$1
desktop=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { node --no-experimental-fetch "$program" "$@"; }

run --headless --autoplay --levels 2 --seed 7 --data "$work/a" --trace "$work/bot.jsonl" --record "$work/bot.rec" > "$work/bot.out"
run --headless --input "$work/bot.rec" --seed 7 --data "$work/b" --trace "$work/replay.jsonl" --levels 2 > "$work/replay.out"
if ! cmp -s "$work/bot.jsonl" "$work/replay.jsonl"; then
  echo "the replay's trace differs from the recorded run's:" >&2
  diff "$work/bot.jsonl" "$work/replay.jsonl" | head -20 >&2
  exit 1
fi
grep -q '"type":"outcome"' "$work/bot.jsonl" || { echo "the bot run reached no outcome" >&2; exit 1; }

if [[ -n $desktop && -x $desktop ]]; then
  "$desktop" --headless --autoplay --levels 2 --seed 7 --data "$work/c" --trace "$work/desktop.jsonl" > "$work/desktop.out"
  outcomes() { grep -o '"type":"outcome".*' "$1"; }
  if ! diff <(outcomes "$work/bot.jsonl") <(outcomes "$work/desktop.jsonl") >&2; then
    echo "the web build's level outcomes differ from the desktop build's" >&2
    exit 1
  fi
  echo "outcomes as on the desktop: $(outcomes "$work/bot.jsonl" | tr '\n' ' ')"
else
  echo "no desktop program at '$desktop': outcomes not compared"
fi
echo "replay identical to the recorded run ($(wc -l < "$work/bot.jsonl") trace lines)"
