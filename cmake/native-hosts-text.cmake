# Hosts text reader and writer: build pieces beyond the generic rules.

# The load-and-save measuring tool drives the real main-window logic on the
# POSIX file system.
if(TARGET measure_hosts_io)
  target_link_libraries(measure_hosts_io PRIVATE vantrel_app vantrel_posix)
endif()
