# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads), against the
# libraries that scripts/windows/build-sdk.sh installs into one prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARQ_WIN_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARQ_WIN_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARQ_WIN_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARQ_WIN_TRIPLE}-windres)
set(CMAKE_AR ${TARQ_WIN_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TARQ_WIN_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT TARQ_WIN_SDK)
  if(DEFINED ENV{TARQ_WIN_SDK})
    set(TARQ_WIN_SDK "$ENV{TARQ_WIN_SDK}")
  else()
    set(TARQ_WIN_SDK /var/tmp/tarq-win-sdk)
  endif()
endif()
set(TARQ_WIN_SDK "${TARQ_WIN_SDK}" CACHE PATH "The prefix holding the Windows build of Qt and the other libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARQ_WIN_SDK)

set(CMAKE_FIND_ROOT_PATH "${TARQ_WIN_SDK}" /usr/${TARQ_WIN_TRIPLE})
set(CMAKE_PREFIX_PATH "${TARQ_WIN_SDK}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's tools (moc, uic, rcc) are the host's.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# Tests and the programs built to run at build time go through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine-run.sh")

# pkg-config (libxml2) looks in the SDK only, never at the host's own libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${TARQ_WIN_SDK}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
