#!/usr/bin/env bash
# Draws the reference picture of the every-kind document (lib_krb/tests/render_picture_test.cpp)
# with the renderer itself, anti-aliasing off at 96 dpi, and copies it into the test fixtures.
# Look at the picture (and at every_kind_x1.png, the same at true size) before committing it:
# the test then holds every later change of the picture against it.
#
# Run from the source tree after building: scripts/make_render_reference.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=$(mktemp -d)
KERRIN_WRITE_REFERENCE="$out" "$build/lib_krb/krb_tests" --gtest_filter='RenderPicture.*'
mkdir -p lib_krb/tests/fixtures
cp "$out/every_kind.png" lib_krb/tests/fixtures/every_kind.png
echo "written: lib_krb/tests/fixtures/every_kind.png; pictures to review in $out"
