#!/usr/bin/env bash
# Installs the dependencies, builds Kerrin and starts it (with an optional document path).
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh
export CCACHE_BASEDIR="$root"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
# A document path is taken relative to the folder the script was started from.
cd "$here"
exec "$root/build/app/kerrin2" "$@"
