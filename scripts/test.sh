#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: engine (GoogleTest), command-line tool, window
# (QtTest offscreen, and a real window under Xvfb), the Debian package, and the Windows
# programs, their tests and their installer under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
jobs=$(nproc)
# Four builds (about 7 GB with the sanitizer build's line tables only): the free space is shown
# first, so that a run stopped by a full disk says so at the top of its log.
df -h "$root" | tail -n 1 | awk '{print "free disk space where the builds go: " $4}'

# The Windows libraries first (a static Qt and the rest, cross-built from Debian's sources), so
# that a run that has to build them says so, with the time it took, at the top of its log.
mkdir -p "$root/build"
if ! bash "$root/scripts/windows-toolchain.sh" >"$root/build/windows-toolchain.txt"; then
  echo "the Windows toolchain could not be built (scripts/windows-toolchain.sh)" >&2
  exit 1
fi
winlibs=$(tail -n 1 "$root/build/windows-toolchain.txt")
echo "Windows libraries: $winlibs"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The Debian packages (command line, window): built, lintian-clean at --pedantic, unpacked,
# man pages and desktop files checked, the window started from elsewhere.
bash "$root/scripts/package_test.sh" "$root/build"

# Windows: the window, the report tool, the command-line tool and their tests, one MinGW-w64
# cross-build against the libraries above. Under Wine, in a prefix of their own: the engine
# tests and the window's suites on the offscreen platform without a display, then the table's
# keys and clipboard on the Windows platform itself under a virtual X server.
cmake -S "$root" -B "$root/build-win" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DKV_WINDOWS_PREFIX="$winlibs" \
  -DKV_BUILD_APP=ON -DKV_BUILD_BENCH=OFF
cmake --build "$root/build-win" -j "$jobs"
wineprefix=$(mktemp -d)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINEPREFIX=$wineprefix DISPLAY= ctest --test-dir "$root/build-win" --output-on-failure -j "$jobs"
table_log=$root/build-win/tests/app/table_test_windows_platform.log
if ! (cd "$root/build-win/bin" && WINEPREFIX=$wineprefix KORVEL_VISTREL_DATA_DIR="$root/build-win/bin" \
  xvfb-run -a -s '-screen 0 1366x768x24' /usr/lib/wine/wine64 "$root/build-win/tests/app/table_test.exe" \
  -platform windows -o "Z:${table_log//\//\\},txt" windowsKeySequences otherWindowsProgramsSeeCrLf); then
  cat "$table_log"
  echo "table_test on the Windows platform failed" >&2
  exit 1
fi
# The Windows tool's JSON equals the Linux tool's on every fixture; non-ASCII file names,
# binary standard output and replacing a file named without a folder.
WINEPREFIX=$wineprefix DISPLAY= \
  bash "$root/tests/engine/wine_json_test.sh" "$root/build/src/cli/korvel-vistrel-cli" \
  "$root/build-win/src/cli/korvel-vistrel-cli.exe" "$root/tests/engine/fixtures"
# The prefix's server lingers after the last program and keeps writing there: stopped first.
WINEPREFIX=$wineprefix /usr/lib/wine/wineserver -k || true
rm -rf "$wineprefix"
# The installer and the portable zip; the installer in a fresh prefix (silent install, the
# Start-menu link, a project opened through its association, silent uninstall, nothing left);
# the window from the portable folder under Wine on a virtual X server, Spanish at 100 % and
# English at 200 % (bash tests/windows/window_wine_test.sh DIR OUT for all four, as reviewed).
bash "$root/scripts/windows-package.sh" "$root/build-win" "$root/build-win/package"
bash "$root/tests/windows/installer_test.sh" "$root"/build-win/package/korvel-vistrel-*-win64-setup.exe
bash "$root/tests/windows/window_wine_test.sh" "$(find "$root/build-win/package" -maxdepth 1 -type d -name 'korvel-vistrel-*-win64')" \
  "$root/build-win/screens" 1366x768@96-Es 1920x1080@192-In

# The engine tests, the command-line checks and the window's offscreen tests again, built with
# AddressSanitizer and UndefinedBehaviorSanitizer. The leak checker is told about Qt's own
# offscreen-plugin leak only (scripts/lsan-qt.supp); the real-window test under Xvfb is not repeated.
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKV_SANITIZE=ON -DKV_BUILD_APP=ON -DKV_BUILD_BENCH=OFF
cmake --build "$root/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$root/scripts/lsan-qt.supp":print_suppressions=0 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -E '_xvfb_test$'

# Each libFuzzer target for 20 s on a copy of its seed corpus (the committed seeds stay as
# they are), with a fixed seed so that every run tries the same inputs in the same order (a
# loaded machine gets less far, never elsewhere); new seeds are the longer run in the README.
# An input still running after 60 s is reported as a hang. A failing input is kept in
# build-fuzz/artifacts/ and ends the run.
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DKV_FUZZ=ON -DKV_BUILD_APP=OFF -DKV_BUILD_BENCH=OFF
cmake --build "$root/build-fuzz" -j "$jobs" --target fuzz_parse_number fuzz_input_file fuzz_fits fuzz_machine_summary
mkdir -p "$root/build-fuzz/artifacts"
for target in parse_number input_file fits machine_summary; do
  corpus=$(mktemp -d)
  cp -r "$root/fuzz/corpus/$target/." "$corpus/"
  echo "fuzzing $target for 20 s"
  if ! "$root/build-fuzz/fuzz/fuzz_$target" -max_total_time=20 -seed=1 -timeout=60 \
      -artifact_prefix="$root/build-fuzz/artifacts/$target-" "$corpus" >"$corpus.log" 2>&1; then
    tail -n 60 "$corpus.log"
    echo "fuzz_$target found a failing input (see build-fuzz/artifacts/)" >&2
    exit 1
  fi
  rm -rf "$corpus" "$corpus.log"
done
echo "fuzz: 4 passed, 0 failed"
