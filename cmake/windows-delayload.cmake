# Vantrel.exe loads comctl32 and comdlg32 on first use instead of at process
# start, and so ole32 (its apartment is entered once the search is limited),
# oleacc and oleaut32, which only a screen reader's request for the panel's or
# the grid's accessible objects needs. A DLL loaded at start
# is found with the unrestricted search order (the exe's own folder first)
# and, at least under Wine, keeps using it for the DLLs it loads later, such
# as uxtheme.dll, even after WinMain has limited the search to the system
# folder. Loaded on first use, they come from the system folder (comctl32
# still in version 6: the manifest's activation context redirects the load
# to the side-by-side store).
#
# The delay-load import libraries are made with dlltool from the names that
# MinGW's own import libraries export.
find_program(VANTREL_DLLTOOL ${VANTREL_MINGW_PREFIX}-dlltool REQUIRED)
find_program(VANTREL_NM ${VANTREL_MINGW_PREFIX}-nm REQUIRED)

set(VANTREL_DELAYLOAD_DIR ${CMAKE_BINARY_DIR}/delayload)
file(MAKE_DIRECTORY ${VANTREL_DELAYLOAD_DIR})

foreach(dll comctl32 comdlg32 ole32 oleacc oleaut32)
  find_library(VANTREL_IMPORT_LIB_${dll} NAMES ${dll} REQUIRED)
  execute_process(COMMAND ${VANTREL_NM} -g --defined-only ${VANTREL_IMPORT_LIB_${dll}}
                  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  # x86_64: "__imp_Name"; i686: "__imp__Name@4" (stdcall, one more underscore).
  string(REGEX MATCHALL "__imp_[A-Za-z0-9_@]+" imports "${symbols}")
  set(exports "")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(prefix_length 7)
  else()
    set(prefix_length 6)
  endif()
  foreach(import ${imports})
    string(SUBSTRING ${import} ${prefix_length} -1 name)
    string(APPEND exports "${name}\n")
  endforeach()
  # Replaced only when it changes, so configuring again relinks nothing.
  file(WRITE ${VANTREL_DELAYLOAD_DIR}/${dll}.def.new "LIBRARY ${dll}.dll\nEXPORTS\n${exports}")
  configure_file(${VANTREL_DELAYLOAD_DIR}/${dll}.def.new ${VANTREL_DELAYLOAD_DIR}/${dll}.def COPYONLY)

  set(delay_lib ${VANTREL_DELAYLOAD_DIR}/lib${dll}_delay.a)
  set(kill_at "")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(kill_at --kill-at)  # the DLL exports undecorated names
  endif()
  # dlltool names its symbols after the library's path as given: relative
  # names keep the build folder out of the executable.
  #
  # Each function's member holds its lazy thunk in .text, and its import slot
  # starts out pointing at that thunk. The i686 linker treats a code section
  # with relocations in an import-library member as a plain "jmp *__imp_"
  # stub and drops it when only the __imp_ slot is referenced, which is what
  # every dllimport call does: the slot then holds zero and the first call
  # jumps to address 0. Renamed to .text$dl without the code flag, the thunks
  # are no longer taken for such stubs; the linker script still places
  # .text$* inside .text. Both editions link them the same way.
  add_custom_command(OUTPUT ${delay_lib}
    COMMAND ${VANTREL_DLLTOOL} ${kill_at} --input-def ${dll}.def --output-delaylib lib${dll}_delay.a
    COMMAND ${CMAKE_OBJCOPY} "--rename-section=.text=.text$dl,contents,alloc,load,readonly,data"
            lib${dll}_delay.a
    WORKING_DIRECTORY ${VANTREL_DELAYLOAD_DIR}
    DEPENDS ${VANTREL_DELAYLOAD_DIR}/${dll}.def
    VERBATIM
    COMMENT "Making the delay-load import library of ${dll}.dll")
  add_custom_target(delayload_${dll} DEPENDS ${delay_lib})
  add_dependencies(Vantrel delayload_${dll})
  # Listed before the ordinary import libraries, so they resolve the calls.
  target_link_libraries(Vantrel PRIVATE ${delay_lib})
endforeach()
