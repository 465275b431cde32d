# What only the Windows build has: each program's icon and version information, the
# console the windowed program borrows for --help, and the DLLs and Qt plugins installed
# beside the programs (there is no windeployqt for a cross build). Included from the
# top-level CMakeLists.txt after the programs' targets exist.
enable_language(RC)

# QScintilla's headers import its classes from the DLL only when told to.
set_property(TARGET QScintilla::QScintilla APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS QSCINTILLA_DLL)

# The icon and the version information, from desktop/icon.ico and project(VERSION).
function(tarq_add_version_resource target description)
  set(TARQ_RC_TARGET ${target})
  set(TARQ_RC_DESCRIPTION "${description}")
  set(TARQ_RC_ICON ${PROJECT_SOURCE_DIR}/desktop/icon.ico)
  set(TARQ_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/versioninfo.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc TARGET_DIRECTORY ${target} APPEND PROPERTY
    OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/desktop/icon.ico)
endfunction()
tarq_add_version_resource(tarq-label-parser "TARQ Label Parser")
tarq_add_version_resource(tarq-label-dump "TARQ Label Parser batch command")
target_sources(tarq_commandline PRIVATE ${PROJECT_SOURCE_DIR}/src/app/console_win.cpp)

# The licence beside the programs, as the ZIP and the installer ship it.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# The DLLs the programs and their plugins import, found in the Windows SDK's folders,
# and the Qt plugins the window loads: the Windows platform and the Vista style (PNG, the
# only image format the window reads, is built into Qt Gui). All stripped.
set(TARQ_RUNTIME_DIRS "${TARQ_WIN_SDK}/bin" "${TARQ_WIN_SDK}/runtime")
install(CODE "
  set(tarq_programs \"$<TARGET_FILE:tarq-label-parser>\" \"$<TARGET_FILE:tarq-label-dump>\")
  set(tarq_plugins \"platforms=$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>\"
                   \"styles=$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>\")
  set(tarq_runtime_dirs \"${TARQ_RUNTIME_DIRS}\")
  set(tarq_link_dir \"${PROJECT_BINARY_DIR}/runtime-dll-links\")
  set(tarq_objdump \"${CMAKE_OBJDUMP}\")
  set(tarq_strip \"${CMAKE_STRIP}\")
  set(tarq_bindir \"${CMAKE_INSTALL_BINDIR}\")
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallWindowsRuntime.cmake)
