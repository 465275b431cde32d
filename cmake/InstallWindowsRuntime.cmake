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

# The resolver looks a DLL up by its name in lower case, as Windows compares names; on this
# file system Qt6Core.dll is not qt6core.dll. It looks in a folder of links by lower-case
# names to the SDK's DLLs, and each DLL it finds is installed under its own name.
file(REMOVE_RECURSE "${tarq_link_dir}")
file(MAKE_DIRECTORY "${tarq_link_dir}")
foreach(dir IN LISTS tarq_runtime_dirs)
  file(GLOB dlls "${dir}/*.dll")
  foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" lower)
    if(NOT EXISTS "${tarq_link_dir}/${lower}")
      file(CREATE_LINK "${dll}" "${tarq_link_dir}/${lower}" SYMBOLIC)
    endif()
  endforeach()
endforeach()

# What is not found in the SDK's folders is the system's own (KERNEL32.dll, USER32.dll...).
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${tarq_programs}
  MODULES ${modules}
  DIRECTORIES "${tarq_link_dir}"
  PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR system)
list(SORT resolved)
foreach(file IN LISTS resolved)
  if(IS_SYMLINK "${file}")
    file(READ_SYMLINK "${file}" file)
  endif()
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
