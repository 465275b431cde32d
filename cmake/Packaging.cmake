# `cpack -G DEB` in the build folder: one Debian package of what `cmake --install` puts in
# place (the two programs, their manual pages, the desktop entry, icon and metainfo), with
# its run-time dependencies computed from the programs' libraries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME tarq-label-parser)
set(CPACK_PACKAGE_VENDOR "TARQ Label Parser developers")
set(CPACK_PACKAGE_CONTACT "TARQ Label Parser developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "show what each field of a component label record holds")
# The package's long description, in lines short enough for the package tools.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A desktop program for people who check or explain component label records:"
  "it parses an XML record and shows, for each field, its code, a plain-language"
  "description and its value. The raw text can be edited, parsed again and saved"
  "byte for byte. The batch command tarq-label-dump prints the same tree as text"
  "or as JSON.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "TARQ Label Parser")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
