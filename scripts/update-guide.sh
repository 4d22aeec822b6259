#!/usr/bin/env bash
# Takes the pictures of the user's guide again: runs the GUI tests that take them
# (app/tests/guide_screens_test.cpp, the tests named GuideScreens.*) in a build folder and
# puts every picture they took into app/help/screenshots, from where the help book and the
# quick-start manual show them. Run it after a change that the pictures show; commit the
# pictures with the change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cmake --build "$build" --target kerrin2_gui_tests kerrin2_content
rm -rf "$build/guide"
(cd "$build" && ctest -R '^GuideScreens\.' --output-on-failure)
shots="$root/app/help/screenshots"
mkdir -p "$shots"
rm -f "$shots"/*.png
cp "$build"/guide/*.png "$shots"/
echo "update-guide: $(ls "$shots" | wc -l) pictures in app/help/screenshots"
