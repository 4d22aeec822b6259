#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test:
#  0. the layout: clang-format-14 over every tracked C++ file (.clang-format);
#  1. the normal build (build/), all tests;
#  2. a sanitizer build (build-asan/), AddressSanitizer (leaks included) and
#     UndefinedBehaviorSanitizer: the libraries and their tests, the program and the GUI tests
#     of the editor's handlers, tracks, tool bars and the add-block dialog
#     (KERRIN_GUI_TESTS=handlers), on Xvfb like the normal build; only fontconfig's process-wide
#     caches and libemf2svg's own leaks are suppressed (scripts/lsan.supp);
#  3. the fuzz build (build-fuzz/, clang with libFuzzer): each fuzz target for a fixed time.
# ccache keeps repeated builds fast; CCACHE_BASEDIR lets a fresh clone reuse the cache. A cold
# run (empty cache) fits a machine of two cores: every target precompiles the outside headers
# it uses (cmake/KerrinPch.cmake), the sanitizer build leaves out what its tests do not run,
# and the builds use as many jobs as the cores this script may run on (nproc follows taskset).
# CTest runs twice as many tests as there are cores: a GUI test spends much of its time
# waiting for its own X server to start and end, which left a core in three idle.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

# The layout first: a formatting slip fails in seconds, not after the builds.
git ls-files -z '*.cpp' '*.h' '*.hpp' '*.cc' | xargs -0 clang-format-14 --dry-run -Werror

export CCACHE_BASEDIR="$root"
# Each CI run builds in a fresh clone: do not key the cache on the build folder's path.
export CCACHE_NOHASHDIR=1
# The three builds' objects outgrow ccache's default 5 GB: at that size the cache ran full
# and evicted objects that the next run compiled again.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
jobs=$(nproc)
tests=$((2 * jobs))

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$tests")

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKERRIN_SANITIZE=ON \
  -DKERRIN_BUILD_APP=ON -DKERRIN_GUI_TESTS=handlers -DKERRIN_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$tests")

# The "fuzz" preset (CMakePresets.json): -fsanitize=fuzzer,address,undefined.
cmake --preset fuzz
cmake --build build-fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
