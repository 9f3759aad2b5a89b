# The layers and their one direction: win32/posix -> app -> hostsfile ->
# entries -> platform. A layer's sources are compiled against an include root
# of its own that holds links to just the folders it may use, so an include
# of a layer above does not compile.

# vantrel_layer_root(<out-var> <folder>...): the include root that shows only
# those folders of the source tree.
function(vantrel_layer_root out_var)
  string(REPLACE ";" "-" root_name "${ARGN}")
  set(root ${CMAKE_BINARY_DIR}/layers/${root_name})
  foreach(folder ${ARGN})
    if(NOT EXISTS ${root}/${folder})
      file(MAKE_DIRECTORY ${root})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# vantrel_layer(<name> FOLDERS <own folder> <folders below> [DEPENDS <layer>...]
#               [INCLUDES <plain include folders>] [EXCLUDE <regex>])
# A static library of the first folder's sources (less those matching EXCLUDE).
function(vantrel_layer name)
  cmake_parse_arguments(LAYER "" "EXCLUDE" "FOLDERS;DEPENDS;INCLUDES" ${ARGN})
  list(GET LAYER_FOLDERS 0 own)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${own}/*.cpp)
  if(LAYER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${LAYER_EXCLUDE}")
  endif()
  vantrel_layer_root(root ${LAYER_FOLDERS})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PRIVATE ${root} ${LAYER_INCLUDES})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  if(LAYER_DEPENDS)
    target_link_libraries(${name} PUBLIC ${LAYER_DEPENDS})
  endif()
endfunction()

# Programs above every layer (tests, benchmarks, tools) see the whole tree.
function(vantrel_sees_everything target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources
                                               ${CMAKE_SOURCE_DIR}/tests)
endfunction()
