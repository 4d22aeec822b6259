# One way to declare a library of the system or a platform layer.
#
#   kerrin_library(<name> [SHARED|STATIC]
#                  [PUBLIC <deps>...] [PRIVATE <deps>...] [TEST_DEPS <deps>...]
#                  [PCH <groups>...])
#
# Sources are every .cpp/.c under src/ of the calling folder, public headers live
# under include/, private headers under src/. Tests are the .cpp files under tests/,
# built into one executable <name>_tests and registered with CTest one test each.
# The library and its tests precompile the standard headers and the PCH groups given
# (cmake/KerrinPch.cmake).

set(KERRIN_WARNINGS -Wall -Wextra)

function(kerrin_warnings target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KERRIN_WARNINGS}>)
endfunction()

function(kerrin_library name)
  cmake_parse_arguments(K "SHARED;STATIC" "" "PUBLIC;PRIVATE;TEST_DEPS;PCH" ${ARGN})
  set(kind SHARED)
  if(K_STATIC)
    set(kind STATIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.c)
  if(NOT sources)
    message(STATUS "${name}: no sources yet")
    return()
  endif()
  add_library(${name} ${kind} ${sources})
  target_include_directories(${name}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${K_PUBLIC} PRIVATE ${K_PRIVATE})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(kind STREQUAL "SHARED")
    # Calls inside the library go straight to its own functions: the loader resolves half as
    # many symbols at every start.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  kerrin_warnings(${name})
  kerrin_small_pch(${name} "${sources}" STD ${K_PCH})
  set(KERRIN_TESTS_PCH STD ${K_PCH})
  kerrin_tests(${name} ${name} ${K_TEST_DEPS})
endfunction()

# A precompiled header costs about as much as three sources of its own: a target of fewer
# sources goes without.
function(kerrin_small_pch target sources)
  list(LENGTH sources count)
  if(count GREATER_EQUAL 4)
    kerrin_pch(${target} ${ARGN})
  endif()
endfunction()

# Test executable of a library: tests/*.cpp of the calling folder.
function(kerrin_tests name)
  if(KERRIN_FUZZ)
    return()  # the fuzz build runs only its fuzz targets
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src
                                                   ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARGN} kerrin_testing GTest::gtest_main GTest::gmock)
  kerrin_warnings(${name}_tests)
  if(NOT DEFINED KERRIN_TESTS_PCH)
    set(KERRIN_TESTS_PCH STD)  # the library's own groups, when kerrin_library calls this
  endif()
  kerrin_small_pch(${name}_tests "${tests}" ${KERRIN_TESTS_PCH} TEST)
  # Listing a sanitizer-built program on a loaded machine can take longer than the default
  # 5 s, and a listing cut short fails the whole run.
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests
    PROPERTIES LABELS ${name})
endfunction()

# Fuzz target of a library, only in the fuzz build (KERRIN_FUZZ, clang): fuzz/<name>_fuzz.cpp
# of the calling folder, run by CTest for a fixed budget over the seed folders given. New
# inputs go to a scratch corpus in the build tree; the seeds are only read.
function(kerrin_fuzz name)
  cmake_parse_arguments(K "" "" "DEPS;SEEDS" ${ARGN})
  if(NOT KERRIN_FUZZ)
    return()
  endif()
  add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}_fuzz.cpp)
  target_link_libraries(fuzz_${name} PRIVATE ${K_DEPS} kerrin_testing)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  kerrin_warnings(fuzz_${name})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz_corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  set(seeds)
  foreach(seed ${K_SEEDS})
    if(EXISTS ${seed})
      list(APPEND seeds ${seed})
    endif()
  endforeach()
  add_test(NAME fuzz.${name}
           COMMAND fuzz_${name} -seed=1 -max_total_time=${KERRIN_FUZZ_SECONDS} -rss_limit_mb=2048
                   -max_len=65536 ${corpus} ${seeds})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
