# libFuzzer targets (clang only). The whole build carries the fuzzer's
# coverage instrumentation (cmake/native-instrumentation.cmake), so every
# product library a target links is explored, not only the harness.

# Seconds each target runs under ctest; scripts/test.sh sets it.
set(VANTREL_FUZZ_SECONDS 30 CACHE STRING "Seconds of each bounded fuzzing run")

# The layer each target explores. It links that layer alone (with those below
# it), and the build compiles no layer that no target links.
set(VANTREL_FUZZ_LAYER_hosts_text_fuzz vantrel_entries)
set(VANTREL_FUZZ_LAYER_version_resource_fuzz vantrel_platform)
get_property(vantrel_layers DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
set_target_properties(${vantrel_layers} PROPERTIES EXCLUDE_FROM_ALL ON)

file(GLOB VANTREL_FUZZERS CONFIGURE_DEPENDS tests/fuzz/*_fuzz.cpp)
foreach(fuzz_source ${VANTREL_FUZZERS})
  get_filename_component(fuzz_name ${fuzz_source} NAME_WE)
  set(layer ${VANTREL_FUZZ_LAYER_${fuzz_name}})
  if(NOT layer)
    message(FATAL_ERROR "${fuzz_name}: name the layer it explores in cmake/native-fuzz.cmake")
  endif()
  add_executable(${fuzz_name} ${fuzz_source})
  target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
  vantrel_sees_everything(${fuzz_name})
  target_link_libraries(${fuzz_name} PRIVATE ${layer})
  # New inputs go to the build's own corpus; the committed seeds are read only.
  set(corpus ${CMAKE_BINARY_DIR}/corpus-${fuzz_name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${fuzz_name}
           COMMAND ${fuzz_name} -max_total_time=${VANTREL_FUZZ_SECONDS} -max_len=4096
                   ${corpus} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${fuzz_name})
  set_tests_properties(${fuzz_name} PROPERTIES TIMEOUT 600)
endforeach()
