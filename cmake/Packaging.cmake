# `cpack -G DEB` in the build folder: one Debian package of what `cmake --install` puts in
# place (the two programs, their manual pages, the desktop entry, icon and metainfo), with
# its run-time dependencies computed from the programs' libraries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME tarq-label-parser)
set(CPACK_PACKAGE_VENDOR "TARQ Label Parser developers")
set(CPACK_PACKAGE_CONTACT "TARQ Label Parser developers <label-parser@tarq.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show what each field of a component label record holds")
# The package's long description, in lines short enough for the package tools.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A desktop program for people who check or explain component label records:"
  "it parses an XML record and shows, for each field, its code, a plain-language"
  "description and its value. The raw text can be edited, parsed again and saved"
  "byte for byte. The batch command tarq-label-dump prints the same tree as text,"
  "as JSON (one object per record) or as CSV (one row per field), and with"
  "--check it checks records, one line per finding as a compiler reports.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "TARQ Label Parser")
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
  # Debian's machine-readable copyright file and the package's changelog, where Debian
  # policy wants them.
  set(tarq_docdir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${tarq_docdir})
  find_program(TARQ_GZIP gzip)
  if(TARQ_GZIP)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
      COMMAND ${TARQ_GZIP} -9nkf ${PROJECT_BINARY_DIR}/changelog
      DEPENDS ${PROJECT_BINARY_DIR}/changelog VERBATIM)
    add_custom_target(tarq_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
    add_dependencies(tarq-label-parser tarq_changelog)
    add_dependencies(tarq-label-dump tarq_changelog)
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${tarq_docdir})
  endif()
elseif(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
endif()
include(CPack)
