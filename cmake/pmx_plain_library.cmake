# Plain libraries: code that needs no window. They link the wxWidgets base
# library only, and the build refuses a GUI header in their sources: they are
# compiled as wxBase code (wxUSE_GUI=0) with an include folder in front that
# holds, for every wx/*.h outside the base headers below, a header that stops
# the compile. The real base headers include each other through the same
# search path, so the base set is their whole include closure, found once here
# with the compiler itself.
#
# Plain code may include these (and whatever they include):
set(PMX_WX_BASE_HEADERS
  wx/string.h wx/datetime.h wx/filename.h wx/filefn.h wx/stdpaths.h wx/log.h wx/intl.h
  wx/init.h wx/app.h wx/event.h wx/object.h wx/file.h wx/ffile.h wx/utils.h wx/arrstr.h
  wx/strconv.h wx/textfile.h wx/wfstream.h wx/tokenzr.h wx/dir.h wx/thread.h wx/crt.h
  wx/buffer.h wx/stopwatch.h wx/translation.h wx/uilocale.h wx/numformatter.h)

set(PMX_PLAIN_GUARD_DIR ${CMAKE_BINARY_DIR}/plain-guard)

function(pmx_make_plain_guard)
  set(wx_dir "")
  foreach(dir ${wxWidgets_INCLUDE_DIRS})
    if(EXISTS ${dir}/wx/string.h AND EXISTS ${dir}/wx/frame.h)
      set(wx_dir ${dir})
    endif()
  endforeach()
  if(wx_dir STREQUAL "")
    message(FATAL_ERROR "wxWidgets headers not found in ${wxWidgets_INCLUDE_DIRS}")
  endif()
  set(probe ${CMAKE_BINARY_DIR}/plain-guard-probe.cpp)
  set(text "")
  foreach(h ${PMX_WX_BASE_HEADERS})
    string(APPEND text "#include <${h}>\n")
  endforeach()
  file(WRITE ${probe} "${text}")
  set(flags "")
  foreach(dir ${wxWidgets_INCLUDE_DIRS})
    list(APPEND flags -I${dir})
  endforeach()
  foreach(def ${wxWidgets_DEFINITIONS})
    list(APPEND flags -D${def})
  endforeach()
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -M -DwxUSE_GUI=0 ${flags} ${probe}
    OUTPUT_VARIABLE deps RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Finding the wxWidgets base headers failed:\n${err}")
  endif()
  # The folder as a regular expression ("3.2.2+dfsg" has a "+").
  string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" wx_dir_pattern "${wx_dir}")
  string(REGEX MATCHALL "${wx_dir_pattern}/wx/[A-Za-z0-9_]+\\.h" used "${deps}")
  list(REMOVE_DUPLICATES used)
  file(GLOB all_headers RELATIVE ${wx_dir} ${wx_dir}/wx/*.h)
  file(REMOVE_RECURSE ${PMX_PLAIN_GUARD_DIR})
  file(MAKE_DIRECTORY ${PMX_PLAIN_GUARD_DIR}/wx)
  set(count 0)
  foreach(h ${all_headers})
    list(FIND used ${wx_dir}/${h} found)
    if(found EQUAL -1)
      file(WRITE ${PMX_PLAIN_GUARD_DIR}/${h}
           "#error \"<${h}> is a GUI header: plain libraries use the wxWidgets base library only\"\n")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  message(STATUS "Plain libraries: ${count} GUI headers refused")
endfunction()
pmx_make_plain_guard()

# pmx_plain(target): compile the target's own sources as plain code.
function(pmx_plain target)
  if(NOT EXISTS ${PMX_PLAIN_GUARD_DIR}/wx)
    message(FATAL_ERROR "pmx_plain(${target}): the plain-code guard is missing")
  endif()
  target_include_directories(${target} BEFORE PRIVATE ${PMX_PLAIN_GUARD_DIR})
  target_compile_definitions(${target} PRIVATE wxUSE_GUI=0)
endfunction()

# pmx_plain_library(name source...): a plain static library.
function(pmx_plain_library name)
  add_library(${name} STATIC ${ARGN})
  pmx_warnings(${name})
  pmx_plain(${name})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${PMX_WX_BASE_LIBRARIES})
endfunction()
