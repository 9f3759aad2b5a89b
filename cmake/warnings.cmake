# One warning set for every C and C++ target of the project (product, tests,
# benchmarks, tools); the builds of the test command make them errors.
option(VANTREL_WERROR "Treat compiler warnings as errors" OFF)
set(VANTREL_WARNINGS -Wall -Wextra)
if(VANTREL_WERROR)
  list(APPEND VANTREL_WARNINGS -Werror)
endif()
# Only for C and C++: the resource compiler takes no such flags.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${VANTREL_WARNINGS}>")
