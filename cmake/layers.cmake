# One static library per layer. Every layer compiles against the whole tree
# as its include root; the one direction (win32/posix -> app -> hostsfile ->
# entries -> platform) is kept by a native test that reads every #include
# (tests/native/layer_rules_test.cpp), so no folder of links is needed.

# vantrel_layer(<name> FOLDER <folder> [DEPENDS <target>...]
#               [INCLUDES <extra include folders>] [EXCLUDE <regex>])
# A static library of the folder's sources (less those matching EXCLUDE).
function(vantrel_layer name)
  cmake_parse_arguments(LAYER "" "FOLDER;EXCLUDE" "DEPENDS;INCLUDES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${LAYER_FOLDER}/*.cpp)
  if(LAYER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${LAYER_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(LAYER_INCLUDES)
    target_include_directories(${name} PRIVATE ${LAYER_INCLUDES})
  endif()
  if(LAYER_DEPENDS)
    target_link_libraries(${name} PUBLIC ${LAYER_DEPENDS})
  endif()
endfunction()

# Programs above every layer (tests, benchmarks, tools) also see the tests'
# support folder, the resources and the generated headers.
function(vantrel_sees_everything target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources
                                               ${VANTREL_GENERATED_DIR} ${CMAKE_SOURCE_DIR}/tests)
endfunction()
