# The release archive of this edition: Vantrel-<version>-win64.zip (or
# -win32), holding the program, the user's read-me and the license with
# Windows line ends. Made by `cpack --preset <edition>` (scripts/release.sh).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(VANTREL_EDITION win64)
else()
  set(VANTREL_EDITION win32)
endif()

set(VANTREL_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
configure_file(resources/ReadMe.txt.in ${VANTREL_PACKAGE_DIR}/ReadMe.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${VANTREL_PACKAGE_DIR}/License.txt @ONLY NEWLINE_STYLE CRLF)

install(TARGETS Vantrel RUNTIME DESTINATION .)
install(FILES ${VANTREL_PACKAGE_DIR}/ReadMe.txt ${VANTREL_PACKAGE_DIR}/License.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Vantrel)
set(CPACK_PACKAGE_VENDOR "the Vantrel authors")
set(CPACK_PACKAGE_FILE_NAME Vantrel-${PROJECT_VERSION}-${VANTREL_EDITION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/release)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
