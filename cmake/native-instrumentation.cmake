# Instrumentation of the native builds. Included before any target is made:
# directory-wide options reach only the targets created after them, and the
# product libraries must be instrumented like the programs that link them.
option(VANTREL_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
option(VANTREL_FUZZ "Build the libFuzzer targets (clang), every library instrumented" OFF)
# Builds with NDEBUG skip the entry list's check of its bookkeeping after
# every change; the test builds that define NDEBUG turn it back on.
option(VANTREL_CHECK_INVARIANTS "Check the entry list's bookkeeping after every change" OFF)
if(VANTREL_CHECK_INVARIANTS)
  add_compile_definitions(VANTREL_CHECK_INVARIANTS)
endif()
if(VANTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VANTREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VANTREL_FUZZ needs clang (libFuzzer)")
  endif()
  # Coverage for libFuzzer everywhere; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
