#!/usr/bin/env bash
# Builds the web target into build-web/ (the libraries first, once): web/build.sh [targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/web/deps.sh"
source "$root/web/env.sh"
if [[ ! -f $root/build-web/game/build.ninja ]]; then
  cmake --preset web -S "$root" >/dev/null
fi
cmake --build "$root/build-web/game" ${1:+--target "$@"}
