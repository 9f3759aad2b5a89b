# Hosts text reader and writer: build pieces beyond the generic rules.

# The fuzz target compiles the reader and writer itself, so that libFuzzer's
# coverage instrumentation reaches the code under test, not only the harness.
if(TARGET hosts_text_fuzz)
  target_sources(hosts_text_fuzz PRIVATE
    ${CMAKE_SOURCE_DIR}/entries/entry_list.cpp
    ${CMAKE_SOURCE_DIR}/entries/hosts_text_reader.cpp
    ${CMAKE_SOURCE_DIR}/entries/hosts_text_writer.cpp)
endif()

# The load-and-save measuring tool drives the real main-window logic on the
# POSIX file system.
if(TARGET measure_hosts_io)
  target_link_libraries(measure_hosts_io PRIVATE vantrel_app vantrel_posix)
endif()
