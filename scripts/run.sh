#!/usr/bin/env bash
# Installs the dependencies, builds Kerrin and starts it (with an optional document path).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export CCACHE_BASEDIR=$(pwd)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -x build/app/kerrin2 ]; then
  exec build/app/kerrin2 "$@"
fi
echo "Built the libraries (gx, tbx, krb), their platform layers and the program's resources (kerrin2_app); the program's window does not exist yet, so there is nothing to start."
