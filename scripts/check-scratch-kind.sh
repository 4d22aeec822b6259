#!/usr/bin/env bash
# The check that a new body track kind is refused wherever it must be answered. Configures
# build-scratch/ with KERRIN_SCRATCH_TRACK_KIND (a scratch kind, krb::BodyScratch, with its
# slot in the block visitors), builds the libraries and compiles the program, expects the
# compile to fail and lists each place the compiler refused, as file:line and the visitor: a
# visitor that must answer every kind (krb::TrackVisitor, krb::ConstTrackVisitor, or the bare
# visitor interfaces) and does not answer the scratch kind. The places: in lib_krb the render
# visitor (krb::gui::RenderVisitor) and the krx writer (krb::fmt::XmlWriter); in the program
# the one visit that finds a track's row (KindOf, app/editor/block/body/kinds.cpp), which every
# other visitor of the program asks. It is a second whole build, so scripts/test.sh does not
# run it.
# Usage: scripts/check-scratch-kind.sh [build dir]; JOBS sets the parallel jobs (nproc).
# Exits 0 when the compile failed only at such places, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
dir=${1:-build-scratch}
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# Plain quotes in the messages, for the parsing below.
export LC_ALL=C
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKERRIN_BUILD_BENCH=OFF \
  -DKERRIN_SCRATCH_TRACK_KIND=ON >/dev/null
log="$dir/scratch-kind.log"
# The libraries; -k 0 compiles every translation unit, so krb shows all its places at once.
built=yes
cmake --build "$dir" -j "$jobs" --target krb -- -k 0 >"$log" 2>&1 || built=no
# The program waits for libkrb.so in the build graph, which the refusals stop: its sources are
# compiled for their errors only, straight from the compile commands, its own header first.
python3 - "$dir" "$root" "$jobs" >>"$log" 2>&1 <<'PY' || built=no
import json, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

folder, root, jobs = sys.argv[1], sys.argv[2], int(sys.argv[3])
commands = json.load(open(f"{folder}/compile_commands.json"))
app = f"{root}/app/"
pch = [c for c in commands if c["file"].endswith("kerrin2_app.dir/cmake_pch.hxx.cxx")]
units = [c for c in commands
         if c["file"].startswith(app) and not c["file"].startswith(app + "tests/")]

def run(c, syntax_only):
    command = c["command"]
    if syntax_only:
        command = command[: command.rindex(" -o ")] + " -fsyntax-only " + c["file"]
    done = subprocess.run(command, shell=True, cwd=c["directory"], capture_output=True,
                          text=True)
    return done.returncode, done.stdout + done.stderr

failed = False
for c in pch:
    code, out = run(c, False)
    print(out, end="")
    failed = failed or code != 0
with ThreadPoolExecutor(jobs) as pool:
    for code, out in pool.map(lambda c: run(c, True), units):
        print(out, end="")
        failed = failed or code != 0
sys.exit(1 if failed else 0)
PY
if [ "$built" = yes ]; then
  echo "The scratch track kind compiled: no visitor refused it." >&2
  exit 1
fi

# GCC refuses an unanswered pure slot where an object of the visitor is made: "cannot declare
# variable ... of abstract type 'X'" and the like. Inside a system header (make_unique) the
# place is the last "required from here" in our code before it. One line per place and type.
places=$(awk -v root="$root/" '
  function place(s) {
    sub(/^(\.\.\/)+/, "", s); sub(/:[0-9]+:$/, "", s)
    if (index(s, root) == 1) s = substr(s, length(root) + 1)
    return s
  }
  /required from here/ { here = place($1) }
  / error: .*abstract/ {
    where = place($1)
    if (where ~ /^\//) where = here
    n = split($0, quoted, "'\''")
    print where "  " quoted[n - 1]
  }' "$log" | sort -u)
others=$(grep -E ': error: ' "$log" | grep -v ' error: .*abstract' || true)
if [ -z "$places" ]; then
  echo "The build failed, but at no visitor: see $log" >&2
  exit 1
fi
echo "The scratch track kind is refused at:"
echo "$places"
if [ -n "$others" ]; then
  echo "Other errors (see $log):" >&2
  echo "$others" >&2
  exit 1
fi
