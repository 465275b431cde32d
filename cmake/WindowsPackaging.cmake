# CPack for the Windows build (included by cmake/Packaging.cmake): a 64-bit NSIS installer
# and a ZIP of the same files, TARQ-Label-Parser-VERSION-win64.exe and .zip.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_FILE_NAME "TARQ-Label-Parser-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "TARQ Label Parser")
# makensis builds a 32-bit installer unless told otherwise, which a 64-bit Windows without
# its 32-bit layer (and Wine's wine64) cannot start.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME "TARQ Label Parser ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "TARQ Label Parser")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/desktop/icon.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/desktop/icon.ico")
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\tarq-label-parser.exe")
set(CPACK_NSIS_URL_INFO_ABOUT "${TARQ_HOMEPAGE}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
# The Start menu entry.
set(CPACK_PACKAGE_EXECUTABLES "tarq-label-parser" "TARQ Label Parser")
# Listed under "Open with" for .xml files through a ProgID of its own, without becoming
# the default program: OpenWithProgids only offers it.
set(tarq_progid "TARQ.LabelParser.xml")
set(tarq_classes "Software\\\\Classes")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  WriteRegStr SHCTX '${tarq_classes}\\\\${tarq_progid}' '' 'XML label record'
  WriteRegStr SHCTX '${tarq_classes}\\\\${tarq_progid}\\\\DefaultIcon' '' '\\\"$INSTDIR\\\\bin\\\\tarq-label-parser.exe\\\",0'
  WriteRegStr SHCTX '${tarq_classes}\\\\${tarq_progid}\\\\shell\\\\open\\\\command' '' '\\\"$INSTDIR\\\\bin\\\\tarq-label-parser.exe\\\" \\\"%1\\\"'
  WriteRegStr SHCTX '${tarq_classes}\\\\.xml\\\\OpenWithProgids' '${tarq_progid}' ''
  WriteRegStr SHCTX '${tarq_classes}\\\\Applications\\\\tarq-label-parser.exe' 'FriendlyAppName' 'TARQ Label Parser'
  WriteRegStr SHCTX '${tarq_classes}\\\\Applications\\\\tarq-label-parser.exe\\\\SupportedTypes' '.xml' ''
  WriteRegStr SHCTX '${tarq_classes}\\\\Applications\\\\tarq-label-parser.exe\\\\shell\\\\open\\\\command' '' '\\\"$INSTDIR\\\\bin\\\\tarq-label-parser.exe\\\" \\\"%1\\\"'
")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegValue SHCTX '${tarq_classes}\\\\.xml\\\\OpenWithProgids' '${tarq_progid}'
  DeleteRegKey SHCTX '${tarq_classes}\\\\${tarq_progid}'
  DeleteRegKey SHCTX '${tarq_classes}\\\\Applications\\\\tarq-label-parser.exe'
")
