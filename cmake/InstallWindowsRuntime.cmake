# Run by `cmake --install` (and CPack) for the Windows build, after the variables that
# cmake/Windows.cmake sets: copies the DLLs the programs and the Qt plugins import, and the
# plugins themselves, beside the installed programs, and strips them.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${tarq_objdump}")

set(bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${tarq_bindir}")
set(modules "")
foreach(plugin IN LISTS tarq_plugins)
  string(REPLACE "=" ";" plugin "${plugin}")
  list(GET plugin 0 folder)
  list(GET plugin 1 file)
  list(APPEND modules "${file}")
  file(INSTALL "${file}" DESTINATION "${bin}/${folder}")
  get_filename_component(name "${file}" NAME)
  list(APPEND installed "${bin}/${folder}/${name}")
endforeach()

# What is not found in the SDK's folders is the system's own (KERNEL32.dll, USER32.dll...).
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${tarq_programs}
  MODULES ${modules}
  DIRECTORIES ${tarq_runtime_dirs}
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR system)
list(SORT resolved)
foreach(file IN LISTS resolved)
  file(INSTALL "${file}" DESTINATION "${bin}")
  get_filename_component(name "${file}" NAME)
  list(APPEND installed "${bin}/${name}")
endforeach()
foreach(file IN LISTS installed)
  execute_process(COMMAND "${tarq_strip}" --strip-unneeded "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Cannot strip ${file}")
  endif()
endforeach()
