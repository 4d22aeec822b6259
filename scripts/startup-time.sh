#!/usr/bin/env bash
# Measures the time from the program's start to its first idle event without a document
# (KERRIN2_QUIT_AT_IDLE=1 ends it there), beside a minimal wx program started the same way
# (bench/startup/peer.cpp), with hyperfine on a private Xvfb screen with openbox:
#
#   scripts/startup-time.sh [build folder, default build]
#
# Each run has fresh options (its own HOME and XDG folders) and no other copy running.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath "${1:-build}")
program="$build/app/kerrin2"
[ -x "$program" ] || { echo "startup-time: build kerrin2 first ($program)" >&2; exit 1; }

peer="$build/bench/startup_peer"
mkdir -p "$build/bench"
# shellcheck disable=SC2046
g++ -std=c++17 -O2 -o "$peer" "$root/bench/startup/peer.cpp" $(wx-config --cxxflags --libs core base)

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" LANG=C.UTF-8 NO_AT_BRIDGE=1 \
  GTK_THEME=Adwaita KERRIN2_QUIT_AT_IDLE=1
KERRIN_XVFB_WM=openbox "$root/scripts/on-xvfb.sh" \
  hyperfine --warmup 3 --runs 20 --prepare "rm -rf '$home/.local/share/kerrin2'" \
  --command-name kerrin2 "'$program'" --command-name "minimal wx peer" "'$peer'"
