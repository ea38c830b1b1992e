# Run as a script (cmake -DSOURCES=a;b -DSTAMP=file -P pmx_drawing_rule.cmake):
# fails when a drawing source includes the window, or directly includes a
# frame, dialog or control header. Drawing works on device contexts and
# bitmaps; the chart kit's mpWindow and <wx/print.h> are allowed (what they
# include themselves is not ours to judge).
set(forbidden_wx
  frame toplevel dialog msgdlg filedlg dirdlg textdlg progdlg choicdlg colordlg fontdlg printdlg
  numdlg wizard propdlg control button bmpbuttn tglbtn checkbox radiobut radiobox choice combobox
  combo listbox checklst listctrl treectrl textctrl textentry stattext statbmp statbox statline
  slider spinctrl spinbutt gauge scrolbar menu menuitem toolbar statusbr notebook panel splitter
  sizer srchctrl hyperlink clrpicker filepicker dataview grid calctrl datectrl timectrl)
set(failures "")
foreach(source ${SOURCES})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "\"window/")
      list(APPEND failures "${source}: ${line} (drawing knows no window)")
    elseif(line MATCHES "<wx/([a-z0-9_]+)\\.h>")
      list(FIND forbidden_wx ${CMAKE_MATCH_1} found)
      if(NOT found EQUAL -1)
        list(APPEND failures "${source}: ${line} (a frame, dialog or control header)")
      endif()
    endif()
  endforeach()
endforeach()
if(failures)
  string(REPLACE ";" "\n  " text "${failures}")
  message(FATAL_ERROR "Drawing may not include these:\n  ${text}")
endif()
file(WRITE ${STAMP} "ok\n")
