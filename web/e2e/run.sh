#!/usr/bin/env bash
# Installs puppeteer-core from the lockfile when missing and runs the page's tests: run.sh PAGE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ ! -d $here/node_modules/puppeteer-core ]] || [[ $here/package-lock.json -nt $here/node_modules/.package-lock.json ]]; then
  # No browser download: the tests drive Debian's chromium.
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
export SWARMCLIMB_PAGE=$(cd "$1" && pwd)
cd "$here"
exec node --test --test-reporter=spec page.test.mjs
