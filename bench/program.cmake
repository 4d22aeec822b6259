# A benchmark of the program's own code: it needs the program's static library and a screen
# (run under scripts/on-xvfb.sh). Included with bench_name set by bench/CMakeLists.txt.
include(${CMAKE_CURRENT_LIST_DIR}/gui_bench.cmake)
kerrin_gui_bench(bench_${bench_name})
