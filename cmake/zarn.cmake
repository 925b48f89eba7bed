# zarn_library(NAME [DEPS lib...] [SYSTEM lib...])
# One static library per subsystem folder: every .cpp of the folder (not of
# tests/) is a source; headers are included as "folder/file.h" from the root.
# A tests/ folder beside it becomes the program NAME_tests, run by CTest
# (each of its tests labelled NAME_tests);
# the tests of the game core and above also link the shared test world
# (testing/), those of the layers below it do not.
set(ZARN_BELOW_CORE platform foundation archive_tools)

function(zarn_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM})
  if(ZARN_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tsrcs)
      add_executable(${name}_tests ${tsrcs})
      set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      target_link_libraries(${name}_tests PRIVATE ${name} GTest::gtest_main GTest::gmock)
      if(NOT name IN_LIST ZARN_BELOW_CORE)
        target_link_libraries(${name}_tests PRIVATE zarn_testing)
      endif()
      target_compile_definitions(${name}_tests PRIVATE
        ZARN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZARN_BINARY_DIR="${CMAKE_BINARY_DIR}")
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;QT_QPA_PLATFORM=offscreen;SDL_VIDEODRIVER=offscreen"
        LABELS ${name}_tests)
    endif()
  endif()
endfunction()

# zarn_program(NAME SOURCES... DEPS lib...)
function(zarn_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()
