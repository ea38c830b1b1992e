# Cross-building the Windows programs with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix: the posix thread model, for std::thread).
# PMX_WINDOWS_DEPS: the prefixes of the libraries built for Windows
# (scripts/windows-build passes them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PMX_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PMX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PMX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PMX_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${PMX_MINGW} ${PMX_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config looks at the Windows libraries only. (The file is read again
# where PMX_WINDOWS_DEPS is not known, as for compiler checks: leave the
# environment as it is there.)
if(PMX_WINDOWS_DEPS)
  # MinGW's own zlib (Debian's libz-mingw-w64-dev), which libpng requires.
  set(PMX_PKG_DIRS /usr/${PMX_MINGW}/lib/pkgconfig)
  foreach(prefix ${PMX_WINDOWS_DEPS})
    list(APPEND PMX_PKG_DIRS ${prefix}/lib/pkgconfig)
  endforeach()
  string(REPLACE ";" ":" PMX_PKG_DIRS "${PMX_PKG_DIRS}")
  set(ENV{PKG_CONFIG_LIBDIR} "${PMX_PKG_DIRS}")
  set(ENV{PKG_CONFIG_PATH} "")
endif()
