# Each folder of src/ is a part whose interface is its own headers alone: a part reaches
# another's headers only by linking it, so an include that runs against the layers (rawtext
# including a core header, core one of files or gui) fails to build.
#
# The part's headers are included as "<folder>/<name>.h"; the folder that makes that name
# resolve holds a link to this part alone.
function(tarq_part_headers target)
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(root "${PROJECT_BINARY_DIR}/parts/${folder}")
  if(NOT EXISTS "${root}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
