# DLLs that no program needs before its first window is up: the common controls, the file
# dialogs, sound, GDI+ and the COM libraries GDI+ brings along. Under Wine every DLL loaded at start costs the
# programs start-up time and memory (the file dialogs alone pull in the printing
# libraries). A target that links one of these names gets a delay-import library in its
# place, made here from the toolchain's import library: the DLL is then loaded the first
# time one of its functions is called (mingw-w64's __delayLoadHelper2 does the loading).
# Only functions can be delay-imported; none of these DLLs is used for its data. Code the
# import library carries besides the imports (the GDI+ wrapper's cached font families) is
# copied into the delay-import library.
set(TAVIX_DELAY_LOADED_DLLS comctl32 comdlg32 winmm gdiplus ole32 oleaut32)

function(tavix_delay_import name)
  find_library(import_library_${name} NAMES ${name} REQUIRED NO_CACHE)
  set(folder ${CMAKE_BINARY_DIR}/delay-import)
  set(archive ${folder}/lib${name}_delay.a)
  # 32-bit names carry an extra underscore and the stdcall argument size, which the
  # DLL's own export names do not (--kill-at).
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(prefix "__imp__")
    set(kill_at --kill-at)
  else()
    set(prefix "__imp_")
    set(kill_at)
  endif()
  if(NOT EXISTS ${archive} OR ${import_library_${name}} IS_NEWER_THAN ${archive})
    file(MAKE_DIRECTORY ${folder})
    # One line per defined symbol: "library:member:address type name".
    execute_process(COMMAND ${CMAKE_NM} -A -g --defined-only ${import_library_${name}}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "delay import: cannot list ${import_library_${name}}")
    endif()
    string(REPLACE "${import_library_${name}}:" "" listing "${listing}")
    string(REGEX MATCHALL "[^\r\n]+" lines "${listing}")
    set(imports)
    set(import_members)
    set(members)
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^([^:]+):[0-9a-fA-F]* [A-Za-z] (.+)$")
        continue()
      endif()
      set(member ${CMAKE_MATCH_1})
      set(symbol ${CMAKE_MATCH_2})
      list(APPEND members ${member})
      if(symbol MATCHES "^${prefix}(.+)$")
        list(APPEND imports ${CMAKE_MATCH_1})
        list(APPEND import_members ${member})
      elseif(symbol MATCHES "^_head_|_iname$")
        list(APPEND import_members ${member})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES imports)
    list(REMOVE_DUPLICATES members)
    list(REMOVE_ITEM members ${import_members})
    list(JOIN imports "\n" exports)
    file(WRITE ${folder}/${name}.def "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
    file(REMOVE ${archive})
    # Run in the folder: dlltool names its symbols after the output path.
    execute_process(COMMAND ${CMAKE_DLLTOOL} ${kill_at} --input-def ${name}.def
                            --output-delaylib lib${name}_delay.a --dllname ${name}.dll
                    WORKING_DIRECTORY ${folder} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "delay import: dlltool failed for ${name}")
    endif()
    if(members)
      set(extracted ${folder}/${name}-code)
      file(MAKE_DIRECTORY ${extracted})
      execute_process(COMMAND ${CMAKE_AR} x ${import_library_${name}} ${members}
                      WORKING_DIRECTORY ${extracted} RESULT_VARIABLE failed)
      if(NOT failed)
        execute_process(COMMAND ${CMAKE_AR} rs ${archive} ${members}
                        WORKING_DIRECTORY ${extracted} RESULT_VARIABLE failed)
      endif()
      if(failed)
        message(FATAL_ERROR "delay import: cannot copy the code of ${import_library_${name}}")
      endif()
    endif()
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${archive})
endfunction()

foreach(dll IN LISTS TAVIX_DELAY_LOADED_DLLS)
  tavix_delay_import(${dll})
endforeach()
