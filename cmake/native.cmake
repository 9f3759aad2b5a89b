# Native (Linux) build: the portable code with POSIX stand-ins, its tests,
# benchmarks and tools; or, with VANTREL_FUZZ, the fuzz targets alone.
# (cmake/native-instrumentation.cmake has set the sanitizers up already.)
if(VANTREL_FUZZ)
  include(cmake/native-fuzz.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)

vantrel_layer(vantrel_posix FOLDER posix DEPENDS vantrel_platform PkgConfig::ICU
              INCLUDES ${CMAKE_SOURCE_DIR}/resources ${VANTREL_GENERATED_DIR})

find_package(GTest REQUIRED)
file(GLOB VANTREL_NATIVE_TESTS CONFIGURE_DEPENDS tests/native/*.cpp)
# The allocation probe replaces the test program's operator new.
add_executable(native_tests ${VANTREL_NATIVE_TESTS} tests/support/allocation_probe.cpp)
vantrel_sees_everything(native_tests)
target_link_libraries(native_tests PRIVATE vantrel_app vantrel_posix
                      GTest::gtest GTest::gmock GTest::gtest_main)
target_compile_definitions(native_tests PRIVATE VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# The test code needs no optimising (nor the warnings that GCC 12 gets wrong
# once it optimises); the product libraries it links keep the build's flags:
# the tests run what ships.
target_compile_options(native_tests PRIVATE -O0)
# Every test file parses GoogleTest's headers, most of a test file's compile
# time: they are parsed once.
target_precompile_headers(native_tests PRIVATE <gtest/gtest.h> <functional> <string> <vector>)
# Five files to a unit: most of a file's compile time is the templates every
# file instantiates again, so this halves the test code's build, plain and
# sanitized. A file's private names must differ from its batch neighbours'.
set_target_properties(native_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 5)
if(VANTREL_SANITIZE)
  # A sanitized process takes a fifth of a second to start and end, most of
  # what a test costs there: one process runs them all (a leak is reported
  # at its end, with the stack that allocated it).
  add_test(NAME native_tests COMMAND native_tests)
else()
  include(GoogleTest)
  gtest_discover_tests(native_tests DISCOVERY_TIMEOUT 60)
  # What must not compile (tests/compile_refusal/): the compiler has to
  # refuse every case but case 0, which shows that the rest of the file does.
  set(refusal ${CMAKE_SOURCE_DIR}/tests/compile_refusal/replacement_description.cpp)
  foreach(case RANGE 0 3)
    set(name compile_refusal.replacement_description.${case})
    add_test(NAME ${name} COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only
             -I${CMAKE_SOURCE_DIR} -DVANTREL_CASE=${case} ${refusal})
    if(NOT case EQUAL 0)
      set_tests_properties(${name} PROPERTIES WILL_FAIL TRUE)
    endif()
  endforeach()
endif()

find_package(benchmark QUIET)
if(benchmark_FOUND)
  file(GLOB VANTREL_BENCH_SOURCES CONFIGURE_DEPENDS bench/*_bench.cpp)
  file(GLOB VANTREL_BENCH_SUPPORT CONFIGURE_DEPENDS bench/support/*.cpp)
  if(VANTREL_BENCH_SOURCES)
    add_executable(native_bench ${VANTREL_BENCH_SOURCES} ${VANTREL_BENCH_SUPPORT})
    vantrel_sees_everything(native_bench)
    target_include_directories(native_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench)
    target_link_libraries(native_bench PRIVATE vantrel_app vantrel_posix
                          benchmark::benchmark benchmark::benchmark_main)
  endif()
endif()

file(GLOB VANTREL_TOOLS CONFIGURE_DEPENDS bench/tools/*.cpp)
foreach(tool_source ${VANTREL_TOOLS})
  get_filename_component(tool_name ${tool_source} NAME_WE)
  add_executable(${tool_name} ${tool_source})
  vantrel_sees_everything(${tool_name})
  target_include_directories(${tool_name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
endforeach()

include(cmake/native-hosts-text.cmake)
include(cmake/native-resources.cmake)
