# Checks of the Windows editions' defences against planted DLLs.

# Static imports only from DLLs that cannot be planted beside the exe; each
# edition's build checks its own executable.
add_test(NAME imports_allow_list
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-imports.sh $<TARGET_FILE:Vantrel>)

# DLL planting under Wine: marker DLLs named like DLLs that are often
# planted, and a control program that loads them the unprotected way.
if(TARGET wine_tests)
  set(VANTREL_PLANTED_DIR ${CMAKE_BINARY_DIR}/planted)
  foreach(name uxtheme version dnsapi)
    add_library(planted_${name} SHARED tests/wine/planted/marker_dll.cpp)
    set_target_properties(planted_${name} PROPERTIES
      OUTPUT_NAME ${name} PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${VANTREL_PLANTED_DIR}
      ARCHIVE_OUTPUT_DIRECTORY ${VANTREL_PLANTED_DIR})
    add_dependencies(wine_tests planted_${name})
  endforeach()
  add_executable(planting_probe tests/wine/planted/probe.cpp)
  set_target_properties(planting_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTREL_PLANTED_DIR})
  add_executable(flush_probe tests/wine/planted/flush_probe.cpp)
  vantrel_sees_everything(flush_probe)
  target_link_libraries(flush_probe PRIVATE vantrel_win32)
  set_target_properties(flush_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VANTREL_PLANTED_DIR})
  add_dependencies(wine_tests planting_probe flush_probe Vantrel)
  target_compile_definitions(wine_tests PRIVATE
    VANTREL_EXE_UNIX_PATH="$<TARGET_FILE:Vantrel>"
    VANTREL_PLANTED_UNIX_DIR="${VANTREL_PLANTED_DIR}")
  # The version test compares the exe's own reader with the system's.
  target_link_libraries(wine_tests PRIVATE version)
endif()
