# Build conventions shared by every folder.

# Windows programs, DLLs and data files all land in one folder, as they are shipped:
# the programs find skins/, language/ and the stand-in DLLs beside themselves.
set(TAVIX_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${TAVIX_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TAVIX_BIN_DIR})

if(WIN32)
  # The launcher runs Windows test programs under Wine with the build tree's own prefix.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/cmake/wine-run.sh ${CMAKE_BINARY_DIR})
  include(${CMAKE_CURRENT_LIST_DIR}/DelayLoad.cmake)
endif()

macro(tavix_apply_project_flags)
  add_compile_options(-Wall -Wextra)
  if(TAVIX_WERROR)
    add_compile_options(-Werror)
  endif()
  if(WIN32)
    add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
    # Sections start on page boundaries in the file too, so a loader can map the image
    # straight from the file instead of reading every section (the debug information
    # among them) into the process's own memory.
    add_link_options(-Wl,--file-alignment=0x1000)
  elseif(TAVIX_SANITIZE)
    add_compile_options(-fsanitize=${TAVIX_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${TAVIX_SANITIZE})
  endif()
  if(TAVIX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endmacro()

# tavix_add_fuzzer(NAME name SOURCES ... LIBS ... [CORPUS dir] [RUNS n])
# A libFuzzer target; CTest runs it briefly over its seed corpus as a smoke test.
# Long runs are done by hand: build/fuzz/fuzz/<name> -runs=10000000 <corpus copy>.
function(tavix_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  set(corpus_args)
  if(F_CORPUS)
    # libFuzzer adds new inputs to its first corpus folder: give it a scratch copy.
    set(scratch ${CMAKE_BINARY_DIR}/fuzz/${F_NAME}.corpus)
    add_test(NAME ${F_NAME} COMMAND sh -c "rm -rf '${scratch}' && cp -r '${F_CORPUS}' '${scratch}' && exec \"$0\" -runs=${F_RUNS} '${scratch}'" $<TARGET_FILE:${F_NAME}>)
  else()
    add_test(NAME ${F_NAME} COMMAND ${F_NAME} -runs=${F_RUNS})
  endif()
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 600 LABELS fuzz)
endfunction()

# tavix_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [RESOURCE_LOCK ...])
# A GoogleTest program registered as one CTest test. Windows tests run through Wine.
function(tavix_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;RESOURCE_LOCK" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  if(WIN32)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_color=no)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} WORKING_DIRECTORY ${TAVIX_BIN_DIR})
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_RESOURCE_LOCK)
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
endfunction()
