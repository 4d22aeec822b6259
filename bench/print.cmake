# The document printout.
include(${CMAKE_CURRENT_SOURCE_DIR}/gui_bench.cmake)
kerrin_gui_bench(bench_print)
