#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and benchmarks with, under the
# names of the Debian release it runs on (12 bookworm, 13 trixie, testing and later).
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev
  libxml2-dev libxml2-utils
  googletest libgtest-dev rapidjson-dev
  xvfb xauth x11-utils xdotool time
  fonts-dejavu-core
  # cpack -G DEB: file tells it which installed files are programs for dpkg-shlibdeps.
  file
  # The validators of the desktop entry, the AppStream metadata and the manual pages.
  desktop-file-utils appstream groff-base
  # The layout of the C++ files is checked with the formatter of this release.
  clang-format
)

# What each release calls a package, where the names differ.
codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
case $codename in
  bookworm)
    # Liberation 2 (the metrics the window's fonts fall back to); "fonts-liberation" is 1.x here.
    packages+=(fonts-liberation2)
    ;;
  *)
    # From trixie on, fonts-liberation is version 2 and fonts-liberation2 only points to it.
    packages+=(fonts-liberation)
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
