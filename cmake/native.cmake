# Native (Linux) build: the portable code with POSIX stand-ins, its tests,
# benchmarks and the fuzz target.
option(VANTREL_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(VANTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)

file(GLOB VANTREL_POSIX_SOURCES CONFIGURE_DEPENDS posix/*.cpp)
add_library(vantrel_posix STATIC ${VANTREL_POSIX_SOURCES})
target_link_libraries(vantrel_posix PUBLIC vantrel_core PkgConfig::ICU)
target_compile_options(vantrel_posix PRIVATE -Wall -Wextra)

find_package(GTest REQUIRED)
file(GLOB VANTREL_NATIVE_TESTS CONFIGURE_DEPENDS tests/native/*.cpp)
add_executable(native_tests ${VANTREL_NATIVE_TESTS})
target_include_directories(native_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(native_tests PRIVATE vantrel_posix GTest::gtest GTest::gmock GTest::gtest_main)
target_compile_definitions(native_tests PRIVATE
  VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  VANTREL_DATA_DIR="${CMAKE_SOURCE_DIR}/../shared/data")
include(GoogleTest)
gtest_discover_tests(native_tests DISCOVERY_TIMEOUT 60)

find_package(benchmark QUIET)
if(benchmark_FOUND)
  file(GLOB VANTREL_BENCH_SOURCES CONFIGURE_DEPENDS bench/*_bench.cpp)
  file(GLOB VANTREL_BENCH_SUPPORT CONFIGURE_DEPENDS bench/support/*.cpp)
  if(VANTREL_BENCH_SOURCES)
    add_executable(native_bench ${VANTREL_BENCH_SOURCES} ${VANTREL_BENCH_SUPPORT})
    target_include_directories(native_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/bench)
    target_link_libraries(native_bench PRIVATE vantrel_posix benchmark::benchmark benchmark::benchmark_main)
  endif()
endif()

file(GLOB VANTREL_TOOLS CONFIGURE_DEPENDS bench/tools/*.cpp)
foreach(tool_source ${VANTREL_TOOLS})
  get_filename_component(tool_name ${tool_source} NAME_WE)
  add_executable(${tool_name} ${tool_source})
  target_include_directories(${tool_name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
endforeach()

# libFuzzer targets, only with clang (scripts/test.sh makes a separate build for them).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  file(GLOB VANTREL_FUZZERS CONFIGURE_DEPENDS tests/fuzz/*_fuzz.cpp)
  foreach(fuzz_source ${VANTREL_FUZZERS})
    get_filename_component(fuzz_name ${fuzz_source} NAME_WE)
    add_executable(${fuzz_name} ${fuzz_source})
    target_compile_options(${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${fuzz_name} PRIVATE vantrel_core)
  endforeach()
endif()

# Native-side build pieces of their own (resources compiled for parser tests...).
file(GLOB VANTREL_NATIVE_EXTRAS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/native-*.cmake)
foreach(extra ${VANTREL_NATIVE_EXTRAS})
  include(${extra})
endforeach()
