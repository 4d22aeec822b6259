#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Kerrin needs.
# Idempotent: packages already present are left alone. Runs as root or through sudo.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build pkg-config ccache git
  # the fuzz build: clang with libFuzzer
  clang libclang-rt-14-dev
  # the layout check: the formatter of the same release, since another lays code out differently
  clang-format-14
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # libraries
  libboost-dev libpugixml-dev libzip-dev zlib1g-dev libdeflate-dev libgsf-1-dev libglib2.0-dev
  libcairo2-dev libfreetype-dev libfontconfig-dev libpng-dev libhpdf-dev
  libemf2svg-dev librsvg2-dev libcups2-dev mdbtools-dev libwxgtk3.2-dev
  # JSON: the RFC 4180 readings that sit beside the CSV test files
  nlohmann-json3-dev
  # fonts the measuring rules rely on ("Arial" resolves to Liberation Sans)
  fonts-liberation2 fontconfig
  # locales for the decimal-comma tests
  locales
  # the program: wx's GTK and Xlib headers (the screen's resolution, the tests' cursor checks),
  # and the pictures drawn at build time
  libgtk-3-dev libx11-dev libxfixes-dev librsvg2-bin
  # GUI tests: a private X screen each, a window manager for activation and maximising, a
  # second clipboard client, input and screenshots, catalogues compiled by the tests, and the
  # X test extension's header for the wheel they turn
  xvfb xauth openbox xclip xdotool xxd imagemagick gettext libxtst-dev
  # the GUI tests' watchdog: the stacks of a test process that outlives its last test
  gdb
  # tools the tests call to check what the libraries write
  unzip zip libxml2-utils poppler-utils qpdf mupdf-tools mdbtools libemf-dev pngcheck
  # the printing tests start a CUPS scheduler of their own
  cups-daemon
  # the installed program's desktop entry and krx file type, checked by the install test
  desktop-file-utils shared-mime-info xdg-utils
  # fixture makers and benchmark comparisons (hyperfine: the program's start-up time)
  hyperfine python3 python3-openpyxl python3-xlwt python3-xlrd python3-numpy python3-pandas python3-matplotlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A decimal-comma locale, so the tests can prove that numbers never follow the process locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf8$'; then
  if [ -f /etc/locale.gen ] && grep -q '^# *ru_RU.UTF-8 UTF-8' /etc/locale.gen; then
    $SUDO sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
  elif ! grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen
fi
echo "install-deps: all packages present"
