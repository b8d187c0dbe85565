#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, only when one is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  libglm-dev libbullet-dev libsdl2-dev libepoxy-dev libstb-dev
  nlohmann-json3-dev libsqlite3-dev sqlite3 libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind python3
  xvfb xauth libgl1-mesa-dri fonts-dejavu-core
)

"$(dirname "$0")/install-missing.sh" "${packages[@]}"
