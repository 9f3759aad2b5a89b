# The version numbers of project(VERSION) in the forms the resources need:
# four numbers for the version resource and the manifest's identity.
set(VANTREL_VERSION_QUAD
    "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
string(REPLACE "." ", " VANTREL_VERSION_COMMAS "${VANTREL_VERSION_QUAD}")

# Generated headers live here; the resource script, the POSIX stand-in and
# the tests include them by name.
set(VANTREL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/resources/vantrel_version.h.in
               ${VANTREL_GENERATED_DIR}/vantrel_version.h @ONLY)
