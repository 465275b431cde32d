#!/usr/bin/env bash
# Runs a Windows program under Wine with the Windows SDK's DLLs on its path; ctest runs the
# cross-built tests through this (CMAKE_CROSSCOMPILING_EMULATOR).
set -euo pipefail
sdk=${TARQ_WIN_SDK:-/var/tmp/tarq-win-sdk}
export WINEPREFIX=${WINEPREFIX:-$sdk/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine hands WINEQT_* to the program as QT_*.
[ -n "${QT_QPA_PLATFORM:-}" ] && export WINEQT_QPA_PLATFORM=$QT_QPA_PLATFORM
[ -n "${QT_QPA_FONTDIR:-}" ] && export WINEQT_QPA_FONTDIR=$QT_QPA_FONTDIR
winpath="Z:${sdk//\//\\}\\bin;Z:${sdk//\//\\}\\runtime"
export WINEPATH="${winpath}${WINEPATH:+;$WINEPATH}"
exec wine "$@"
