# Compiles the program's resources (vantrel.rc) into a .res file so the native
# tests can check the version information and the images the exe carries.
find_program(VANTREL_WINDRES NAMES x86_64-w64-mingw32-windres i686-w64-mingw32-windres)
if(VANTREL_WINDRES)
  set(VANTREL_RES_DIR ${CMAKE_BINARY_DIR}/resources)
  set(VANTREL_MANIFEST_ARCH "amd64")
  configure_file(${CMAKE_SOURCE_DIR}/resources/Vantrel.manifest.in ${VANTREL_RES_DIR}/Vantrel.manifest @ONLY)
  file(GLOB VANTREL_RES_INPUTS CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/resources/*.rc ${CMAKE_SOURCE_DIR}/resources/*.h
    ${CMAKE_SOURCE_DIR}/resources/*.ico ${CMAKE_SOURCE_DIR}/resources/*.bmp)
  add_custom_command(
    OUTPUT ${VANTREL_RES_DIR}/vantrel.res
    COMMAND ${VANTREL_WINDRES} -I${VANTREL_RES_DIR} -I${VANTREL_GENERATED_DIR} -I${CMAKE_SOURCE_DIR}/resources
            -O res -i ${CMAKE_SOURCE_DIR}/resources/vantrel.rc -o ${VANTREL_RES_DIR}/vantrel.res
    DEPENDS ${VANTREL_RES_INPUTS} ${VANTREL_RES_DIR}/Vantrel.manifest
            ${VANTREL_GENERATED_DIR}/vantrel_version.h
    COMMENT "Compiling vantrel.rc for the resource tests")
  add_custom_target(vantrel_res DEPENDS ${VANTREL_RES_DIR}/vantrel.res)
  add_dependencies(native_tests vantrel_res)
  target_compile_definitions(native_tests PRIVATE VANTREL_RES_FILE="${VANTREL_RES_DIR}/vantrel.res")
else()
  message(STATUS "windres not found: the resource tests are skipped")
endif()

# The committed images must be what the drawing script makes of them.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_FOUND)
  add_test(NAME resource_images_up_to_date
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/resources/tools/draw_images.py --check)
endif()
