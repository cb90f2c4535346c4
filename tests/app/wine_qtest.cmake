# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one cross-built QtTest program under Wine and prints its log.
# - A Wine prefix of its own, made afresh and removed after: on Windows the window keeps its
#   settings in the registry and its recovery copies under %LOCALAPPDATA%, which two suites
#   running at once in one prefix would share (and clear under each other).
# - QtTest on Windows sends its plain output to the debugger, not to standard output, when the
#   program has no console window (as under Wine without one), so the log goes to a file and is
#   printed from there.
#   cmake -DWINE=... -DEXE=... -DLOG=... -DPREFIX=... -P wine_qtest.cmake
file(REMOVE_RECURSE "${PREFIX}")
file(MAKE_DIRECTORY "${PREFIX}")
set(ENV{WINEPREFIX} "${PREFIX}")
file(REMOVE "${LOG}")
execute_process(COMMAND "${WINE}" "${EXE}" -o "${LOG},txt" RESULT_VARIABLE status)
get_filename_component(wine_dir "${WINE}" DIRECTORY)
execute_process(COMMAND "${wine_dir}/wineserver" -k RESULT_VARIABLE ignored ERROR_QUIET)
file(REMOVE_RECURSE "${PREFIX}")
if(EXISTS "${LOG}")
  file(READ "${LOG}" text)
  message("${text}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXE}: exit status ${status}")
endif()
