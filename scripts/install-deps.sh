#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian 12 package that building, running and testing Korvel-Vistrel needs.
# Idempotent: when everything is already there it says nothing and changes nothing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  # libraries
  qtbase5-dev qttools5-dev libqt5svg5-dev libqcustomplot-dev libeigen3-dev libfontconfig-dev
  libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev
  # Qt's own texts in Spanish (qtbase_es.qm)
  qttranslations5-l10n
  # lupdate/lrelease: the window's catalogues compiled at build time and checked in the tests
  qttools5-dev-tools
  # real-window checks, screenshots, fonts for the plots
  xvfb xauth xdotool imagemagick fonts-dejavu-core openbox
  # the workbook and CSV files opened by a real spreadsheet (es_ES, de_DE locales) in the tests
  libreoffice-calc-nogui locales
  # the engine test that reads the workbook's XML (unzip -p)
  unzip
  # reading the command-line tool's JSON in its shell test
  jq
  # the PDF report read back as text (pdftotext) and pages (pdftoppm) in its test
  poppler-utils
  # install and package: manual pages, dependency list, desktop entry and metainfo checks
  help2man dpkg-dev desktop-file-utils appstream shared-mime-info
  # the packages checked by lintian at --pedantic; the manuals' text read back (pdftotext)
  lintian poppler-utils
  # Windows cross-build of the programs and their tests, run under Wine (about 55 s to install
  # on a fresh machine); the installer made with NSIS
  g++-mingw-w64-x86-64-posix wine64 googletest nsis
  # benchmarks: the SciPy solve to compare with (bench/compare.sh), the start-up timer
  python3-scipy libx11-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The spreadsheet round trips and the window's tests run under es_ES.UTF-8 and de_DE.UTF-8
# (decimal comma) as well as C.
for loc in es_ES de_DE; do
  if ! locale -a 2>/dev/null | grep -qi "^$loc\.utf-\?8$"; then
    $SUDO sed -i "s/^# *$loc.UTF-8 UTF-8/$loc.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^$loc.UTF-8 UTF-8" /etc/locale.gen || echo "$loc.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    generate=1
  fi
done
if [ -n "${generate:-}" ]; then $SUDO locale-gen >/dev/null; fi
