# Two builds of the same sources in different folders give the same bytes:
# the linker writes no time stamp into the PE header, and no folder of the
# build appears in the binary (__FILE__ and debug information name files
# relative to the tree). GCC tries the last map first, so the build folder,
# which may lie inside the source tree, comes after it.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>")
add_link_options(-Wl,--no-insert-timestamp)

# objcopy and strip write the current time into the PE header they rewrite,
# unless SOURCE_DATE_EPOCH says otherwise; 0 matches the linker's empty stamp.
set(VANTREL_FIXED_TIME ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
