# Windows build (MinGW-w64): Vantrel.exe and the Wine test executables.
# Everything is linked statically so the exe needs no DLL beside it.
add_link_options(-static -static-libgcc -static-libstdc++)
# The i686 edition may use all 4 GB that 64-bit Windows gives a 32-bit
# program instead of 2: nothing in it reads an address as a signed number.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_link_options(-Wl,--large-address-aware)
endif()
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(VANTREL_MANIFEST_ARCH "amd64")
else()
  set(VANTREL_MANIFEST_ARCH "X86")
endif()
configure_file(resources/Vantrel.manifest.in ${CMAKE_BINARY_DIR}/Vantrel.manifest @ONLY)
set(VANTREL_RESOURCES ${CMAKE_SOURCE_DIR}/resources/vantrel.rc)
set_source_files_properties(${VANTREL_RESOURCES} PROPERTIES
  OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/Vantrel.manifest;${VANTREL_GENERATED_DIR}/vantrel_version.h")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_BINARY_DIR} -I${VANTREL_GENERATED_DIR} -I${CMAKE_SOURCE_DIR}/resources")
enable_language(RC)

# Only DLLs that Windows protects as known DLLs are imported statically;
# Vantrel.exe delay-loads the others (cmake/windows-delayload.cmake).
set(VANTREL_SYSTEM_LIBS comctl32 comdlg32 gdi32 user32 kernel32 shell32 advapi32 ole32 oleacc
    oleaut32)

vantrel_layer(vantrel_win32 FOLDER win32 DEPENDS vantrel_app ${VANTREL_SYSTEM_LIBS}
              INCLUDES ${CMAKE_SOURCE_DIR}/resources ${VANTREL_GENERATED_DIR}
              EXCLUDE ".*/winmain\\.cpp$")

add_executable(Vantrel WIN32 win32/winmain.cpp ${VANTREL_RESOURCES})
vantrel_sees_everything(Vantrel)
target_link_libraries(Vantrel PRIVATE vantrel_win32)
# Shipped without debug sections; the symbols stay beside it for crash reports.
add_custom_command(TARGET Vantrel POST_BUILD
  COMMAND ${VANTREL_FIXED_TIME} ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:Vantrel>
          $<TARGET_FILE:Vantrel>.debug
  COMMAND ${VANTREL_FIXED_TIME} ${CMAKE_STRIP} --strip-all $<TARGET_FILE:Vantrel>
  COMMAND ${VANTREL_FIXED_TIME} ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE:Vantrel>.debug
          $<TARGET_FILE:Vantrel>
  WORKING_DIRECTORY $<TARGET_FILE_DIR:Vantrel>
  VERBATIM)
set_target_properties(Vantrel PROPERTIES OUTPUT_NAME Vantrel)

# GoogleTest from Debian's source package, built with the same toolchain.
option(VANTREL_WINE_TESTS "Build the Wine test executables" ON)
if(VANTREL_WINE_TESTS AND EXISTS /usr/src/googletest/googletest)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Not our code: its warnings are not ours to fix. Nor is its speed ours to
  # measure: unoptimised, it compiles in half the time.
  target_compile_options(gtest PRIVATE -w -O0)
  file(GLOB VANTREL_WINE_TESTS CONFIGURE_DEPENDS tests/wine/*.cpp)
  if(VANTREL_WINE_TESTS)
    # A GUI-subsystem test exe would have no console: keep it a console program.
    add_executable(wine_tests ${VANTREL_WINE_TESTS} ${CMAKE_SOURCE_DIR}/tests/support/allocation_probe.cpp
                   ${VANTREL_RESOURCES})
    vantrel_sees_everything(wine_tests)
    target_link_libraries(wine_tests PRIVATE vantrel_win32 gtest)
    # The test code builds quickly: it needs no optimising (nor the warnings
    # that GCC 12 gets wrong once it optimises), and every file of it parses
    # the same Windows and GoogleTest headers, so they are parsed once. The
    # product libraries it links keep the release flags: the tests run what
    # ships.
    target_compile_options(wine_tests PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-O0>)
    target_precompile_headers(wine_tests PRIVATE <windows.h> <commctrl.h> <gtest/gtest.h> <string>
                              <vector>)
    # Compiled five files to a unit: what a file costs is mostly what every
    # file instantiates again (GoogleTest's and the library's templates), so
    # this takes a third less time, and the units still keep two cores busy.
    # Each file's private names must differ from its batch neighbours'.
    set_target_properties(wine_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 5)
    # The tests run in shards, each in a Wine prefix and on an Xvfb display
    # of its own: a Wine test mostly waits (on programs starting, on files
    # held on purpose, on the emulator), so shards overlap well even on two
    # cores. GoogleTest deals the tests out, so each runs in one shard. The
    # prefixes are named here, never taken from the environment: a user's
    # WINEPREFIX stays untouched. Each, the unprivileged run's too, is a copy
    # of one template made first (scripts/wine-env.sh), cheaper than making
    # each anew; both editions share it, as Wine's prefix is the same for
    # both.
    set(wine_template ${CMAKE_SOURCE_DIR}/build/wine-template)
    set(VANTREL_WINE_SHARDS 3 CACHE STRING "Shards of each edition's Wine tests")
    foreach(shard RANGE 1 ${VANTREL_WINE_SHARDS})
      math(EXPR shard_index "${shard} - 1")
      add_test(NAME wine_tests_${shard}
        COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh --prefix ${CMAKE_BINARY_DIR}/wine-${shard}
                $<TARGET_FILE:wine_tests>)
      set_tests_properties(wine_tests_${shard} PROPERTIES TIMEOUT 600 ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${VANTREL_WINE_SHARDS};GTEST_SHARD_INDEX=${shard_index};VANTREL_PREFIX_TEMPLATE=${wine_template}")
    endforeach()
    # Wine as root ignores the read-only attribute; these run as nobody.
    add_test(NAME wine_tests_read_only
      COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/wine-run-unprivileged.sh --prefix ${CMAKE_BINARY_DIR}/wine-read-only
              $<TARGET_FILE:wine_tests> --gtest_filter=ReadOnlyEnforced*)
    set_tests_properties(wine_tests_read_only PROPERTIES TIMEOUT 600 ENVIRONMENT
      "VANTREL_PREFIX_TEMPLATE=${wine_template}")
  endif()
endif()

include(cmake/windows-delayload.cmake)
include(cmake/windows-checks.cmake)
include(cmake/windows-package.cmake)

# Benchmarks of the Windows layer, run under Wine by scripts/bench.sh.
file(GLOB VANTREL_WINE_BENCHES CONFIGURE_DEPENDS bench/wine/*.cpp)
foreach(bench_source ${VANTREL_WINE_BENCHES})
  get_filename_component(bench_name ${bench_source} NAME_WE)
  add_executable(${bench_name} ${bench_source})
  vantrel_sees_everything(${bench_name})
  target_link_libraries(${bench_name} PRIVATE vantrel_win32)
endforeach()
