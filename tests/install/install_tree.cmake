# Installs the build into PREFIX afresh and checks that exactly the expected files are there
# (so no header, library or other development file comes along), that the programs are
# executable and that each PNG icon has its size.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" LIST_DIRECTORIES false "${PREFIX}/*")
list(SORT installed)
string(REPLACE ";" "\n" installed "${installed}")
file(READ "${EXPECTED}" expected)
if(NOT "${installed}\n" STREQUAL "${expected}")
  message(FATAL_ERROR "The install tree holds:\n${installed}\n\nbut should hold:\n${expected}")
endif()

foreach(program tarq-label-dump tarq-label-parser)
  if(NOT IS_DIRECTORY "${PREFIX}/${BINDIR}" OR NOT EXISTS "${PREFIX}/${BINDIR}/${program}")
    message(FATAL_ERROR "${program} is missing")
  endif()
  file(READ "${PREFIX}/${BINDIR}/${program}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    message(FATAL_ERROR "${BINDIR}/${program} is not a program (${magic})")
  endif()
endforeach()

# A PNG file's width and height are the two big-endian 32-bit numbers at byte 16.
foreach(size 48 256)
  set(png "${PREFIX}/${ICONS}/${size}x${size}/apps/${ID}.png")
  file(READ "${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 16 dimensions)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" hex "${hex}")
  string(LENGTH "${hex}" length)
  math(EXPR pad "8 - ${length}")
  string(REPEAT "0" ${pad} zeros)
  set(want "${zeros}${hex}${zeros}${hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL want)
    message(FATAL_ERROR "${png}: not a ${size}x${size} PNG (header ${header})")
  endif()
endforeach()
