# Warning flags for our own code only; third-party headers come in as system includes.
# Warnings fail the build only where we choose the compiler (CI, the developer presets):
# a user's release build with a newer compiler still builds, warnings shown.
option(TT_WERROR "Treat compiler warnings as errors" OFF)
add_library(tt_warnings INTERFACE)
target_compile_options(tt_warnings INTERFACE -Wall -Wextra $<$<BOOL:${TT_WERROR}>:-Werror>)
include(GoogleTest)

# Build speed for the sanitizer build that every test run compiles from scratch (the asan
# preset turns them on; other builds compile each file on its own, so a missing #include
# still shows there).
# TT_PCH: one precompiled header of the standard, glm and JSON headers for the game's
# libraries, and one that adds GoogleTest for the tests; parsing them once per build
# instead of once per file.
# TT_TEST_CXX_FLAGS: flags for the test sources only (e.g. -O0): test bodies and fixtures
# are compiled for quick building while the code under test keeps its optimisation level.
# TT_UNITY_TESTS: each test executable compiles its sources eight to a file, so GoogleTest's
# and the harness's inline code is compiled once per eight test files. Helpers in a test
# file's anonymous namespace then need names not used by another test file of the same
# executable (the compiler says so when they clash; the debug preset still compiles each
# test file alone).
option(TT_PCH "Precompile the common third-party headers" OFF)
option(TT_UNITY_TESTS "Compile each test executable's sources in batches" OFF)
set(TT_TEST_CXX_FLAGS "" CACHE STRING "Extra compile flags for test sources")
set(tt_pch_headers <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <string> <string_view> <vector>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

# tt_pch(TARGET KIND HEADERS...): TARGET gets the shared header of its kind; the first target
# of a kind builds it, the others reuse that one.
function(tt_pch target kind)
  if(NOT TT_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY tt_pch_owner_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_property(GLOBAL PROPERTY tt_pch_owner_${kind} ${target})
  endif()
endfunction()

# tt_module(NAME DIRS dir... DEPS ...): a static library from every .cpp under the dirs
# (relative to src/); a main.cpp is left for the executable.
function(tt_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${M_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # A platform difference is a file with a variant per platform: Name.desktop.cpp and
  # Name.web.cpp, of which the build takes its own.
  if(EMSCRIPTEN)
    list(FILTER srcs EXCLUDE REGEX "\\.desktop\\.cpp$")
  else()
    list(FILTER srcs EXCLUDE REGEX "\\.web\\.cpp$")
  endif()
  if(NOT srcs)
    # A layer that has no code yet still links its dependencies through.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE tt_warnings)
  tt_pch(${name} src ${tt_pch_headers})
endfunction()

# tt_test(NAME DIRS dir... DEPS ...): one GoogleTest executable from every .cpp under
# the dirs (relative to tests/).
function(tt_test name)
  cmake_parse_arguments(T "" "" "DIRS;DEPS;ENV" ${ARGN})
  set(srcs)
  foreach(d ${T_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_DEPS} tt_testmain GTest::gtest GTest::gmock tt_warnings)
  separate_arguments(test_flags UNIX_COMMAND "${TT_TEST_CXX_FLAGS}")
  target_compile_options(${name} PRIVATE ${test_flags})
  tt_pch(${name} tests)
  if(TT_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  # One ctest test per case, so `ctest -R Suite.Case` selects one and cases run in parallel.
  # The cases are listed when the tests run, not at link time: a sanitiser build's binary
  # may not list them from inside the build, and linking stays quick. ENV adds environment
  # entries (NAME=VALUE) for this executable. The environment goes in as a command prefix
  # (`cmake -E env ...`, through the launcher property the test discovery honours) rather
  # than the ENVIRONMENT property, whose list of entries discovery splits apart; so the
  # listing run gets it too. Leak reports skip what system libraries keep to exit (the
  # suppressions file names them).
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env
    ALSOFT_DRIVERS=null TT_ASSETS=${PROJECT_BINARY_DIR}/assets
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0 ${T_ENV})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# tt_bench(NAME SOURCES ... DEPS ...)
function(tt_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark tt_warnings)
endfunction()
