# The drawing back-end against a bare cairo loop.
target_link_libraries(bench_polylines PRIVATE gx io PkgConfig::CAIRO)
