# Native (Linux) build: the portable code with POSIX stand-ins, its tests,
# benchmarks and the fuzz target.
option(VANTREL_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(VANTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)

vantrel_layer(vantrel_posix FOLDERS posix platform DEPENDS vantrel_platform PkgConfig::ICU
              INCLUDES ${CMAKE_SOURCE_DIR}/resources)

find_package(GTest REQUIRED)
file(GLOB VANTREL_NATIVE_TESTS CONFIGURE_DEPENDS tests/native/*.cpp)
add_executable(native_tests ${VANTREL_NATIVE_TESTS})
vantrel_sees_everything(native_tests)
target_link_libraries(native_tests PRIVATE vantrel_app vantrel_posix
                      GTest::gtest GTest::gmock GTest::gtest_main)
target_compile_definitions(native_tests PRIVATE VANTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
include(GoogleTest)
gtest_discover_tests(native_tests DISCOVERY_TIMEOUT 60)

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

# libFuzzer targets, only with clang (scripts/test.sh makes a separate build for them).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  file(GLOB VANTREL_FUZZERS CONFIGURE_DEPENDS tests/fuzz/*_fuzz.cpp)
  foreach(fuzz_source ${VANTREL_FUZZERS})
    get_filename_component(fuzz_name ${fuzz_source} NAME_WE)
    add_executable(${fuzz_name} ${fuzz_source})
    target_compile_options(${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer,address,undefined)
    vantrel_sees_everything(${fuzz_name})
    target_link_libraries(${fuzz_name} PRIVATE vantrel_app)
  endforeach()
endif()

# Native-side build pieces of their own (resources compiled for parser tests...).
file(GLOB VANTREL_NATIVE_EXTRAS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/native-*.cmake)
foreach(extra ${VANTREL_NATIVE_EXTRAS})
  include(${extra})
endforeach()
