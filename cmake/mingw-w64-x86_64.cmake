# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building the engine, the command-line tool and the engine tests for 64-bit Windows with
# Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix: the POSIX thread model GoogleTest needs).
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The programs are linked statically (no MinGW DLLs to carry) and run under Wine as the
# cross-compiling emulator, so ctest runs the tests there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 package puts the loader in /usr/lib/wine without a link in /usr/bin.
find_program(KV_WINE NAMES wine wine64 PATHS /usr/lib/wine)
if(KV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KV_WINE})
endif()

# The header-only libraries (Eigen, CLI11, nlohmann-json) are the host's, but the host's
# /usr/include must never reach a Windows compile (glibc headers would shadow MinGW's). Their
# package files and header folders are mirrored into a folder that holds nothing else, and
# that folder joins MinGW's own as a place to find packages.
set(KV_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
if(NOT EXISTS ${KV_HOST_HEADERS}/include)
  file(MAKE_DIRECTORY ${KV_HOST_HEADERS}/include)
  foreach(dir CLI nlohmann eigen3)
    if(EXISTS /usr/include/${dir})
      file(CREATE_LINK /usr/include/${dir} ${KV_HOST_HEADERS}/include/${dir} SYMBOLIC)
    endif()
  endforeach()
  foreach(pkg share/cmake/CLI11 share/cmake/nlohmann_json share/eigen3/cmake)
    if(EXISTS /usr/${pkg})
      file(GLOB files /usr/${pkg}/*.cmake)
      file(COPY ${files} DESTINATION ${KV_HOST_HEADERS}/${pkg})
    endif()
  endforeach()
endif()

# The window's libraries (static Qt, QCustomPlot, libxlsxwriter), built from Debian's sources by
# scripts/windows-toolchain.sh, come from the prefix it prints:
#   -DKV_WINDOWS_PREFIX=$(bash scripts/windows-toolchain.sh)
# Qt's host tools there (moc, rcc, uic) are Linux programs; the translation tools are the host's.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KV_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${KV_HOST_HEADERS} ${KV_WINDOWS_PREFIX})
if(KV_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${KV_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
  if(NOT Qt5LinguistTools_DIR AND EXISTS /usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools)
    set(Qt5LinguistTools_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt5LinguistTools CACHE PATH "the host's Qt translation tools")
  endif()
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
