# Warning flags for our own code only; third-party headers come in as system includes.
# Warnings fail the build only where we choose the compiler (CI, the developer presets):
# a user's release build with a newer compiler still builds, warnings shown.
option(TT_WERROR "Treat compiler warnings as errors" OFF)
add_library(tt_warnings INTERFACE)
target_compile_options(tt_warnings INTERFACE -Wall -Wextra $<$<BOOL:${TT_WERROR}>:-Werror>)
include(GoogleTest)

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
  # One ctest test per case, so `ctest -R Suite.Case` selects one and cases run in parallel.
  # The cases are listed when the tests run, not at link time: a sanitiser build's binary
  # may not list them from inside the build, and linking stays quick. ENV adds environment
  # entries (NAME=VALUE) for this executable. The environment goes in as a command prefix
  # (`cmake -E env ...`, through the launcher property the test discovery honours) rather
  # than the ENVIRONMENT property, whose list of entries discovery splits apart; so the
  # listing run gets it too.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env
    ALSOFT_DRIVERS=null TT_ASSETS=${PROJECT_BINARY_DIR}/assets ${T_ENV})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# tt_bench(NAME SOURCES ... DEPS ...)
function(tt_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark tt_warnings)
endfunction()
