# Shared helpers for the per-folder CMakeLists.

# Runs a command on its own Xvfb display.
set(PMX_WITH_XVFB ${CMAKE_SOURCE_DIR}/tests/with-xvfb)

# pmx_warnings(target): our warning flags on a target of our own.
function(pmx_warnings target)
  target_compile_options(${target} PRIVATE ${PMX_WARNINGS})
endfunction()

# pmx_private_meter_locks([tests...]): each test (default: every test of the
# current folder) keeps its meter locks in a folder of its own, so tests that
# run side by side on their own simulated meters never see each other's lock.
function(pmx_private_meter_locks)
  set(tests ${ARGN})
  if(NOT tests)
    get_property(tests DIRECTORY PROPERTY TESTS)
  endif()
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
                 "PMX_METER_LOCK_DIR=${CMAKE_BINARY_DIR}/meter-locks/${test}")
  endforeach()
endfunction()

# pmx_unit_test(NAME name SOURCES ... LIBS ...)
# A GoogleTest binary that needs no display; ctest label "unit".
function(pmx_unit_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  pmx_warnings(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES LABELS unit TIMEOUT 600)
  pmx_private_meter_locks(${T_NAME})
endfunction()

# pmx_gui_test(NAME name SOURCES ... LIBS ...)
# A GoogleTest binary that needs an X display: each one gets its own Xvfb
# (tests/with-xvfb), so parallel tests never share a display. It links the
# harness (tests/gui/harness), which supplies main(). Label "gui".
function(pmx_gui_test)
  # WINDOW_MANAGER: the display gets one (real focus, keys and close boxes).
  cmake_parse_arguments(T "WINDOW_MANAGER" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} pmx_gui_harness)
  pmx_warnings(${T_NAME})
  add_test(NAME ${T_NAME}
           COMMAND ${PMX_WITH_XVFB} $<TARGET_FILE:${T_NAME}>)
  set_tests_properties(${T_NAME} PROPERTIES LABELS gui TIMEOUT 900)
  if(T_WINDOW_MANAGER)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT PMX_XVFB_WM=1)
  endif()
  pmx_private_meter_locks(${T_NAME})
endfunction()

# pmx_add_subdirectories(): add every direct subfolder that has a CMakeLists.txt,
# so a new test area needs no edit of a shared file.
function(pmx_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
