# One way to declare a library of the system or a platform layer.
#
#   kerrin_library(<name> [SHARED|STATIC]
#                  [PUBLIC <deps>...] [PRIVATE <deps>...] [TEST_DEPS <deps>...])
#
# Sources are every .cpp/.c under src/ of the calling folder, public headers live
# under include/, private headers under src/. Tests are the .cpp files under tests/,
# built into one executable <name>_tests and registered with CTest one test each.

set(KERRIN_WARNINGS -Wall -Wextra)

function(kerrin_warnings target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KERRIN_WARNINGS}>)
endfunction()

function(kerrin_library name)
  cmake_parse_arguments(K "SHARED;STATIC" "" "PUBLIC;PRIVATE;TEST_DEPS" ${ARGN})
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
  kerrin_warnings(${name})
  kerrin_tests(${name} ${name} ${K_TEST_DEPS})
endfunction()

# Test executable of a library: tests/*.cpp of the calling folder.
function(kerrin_tests name)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name}_tests ${tests})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src
                                                   ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARGN} kerrin_testing GTest::gtest_main GTest::gmock)
  kerrin_warnings(${name}_tests)
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tests
    PROPERTIES LABELS ${name})
endfunction()
