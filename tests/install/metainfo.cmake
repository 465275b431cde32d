# The AppStream metadata: valid for appstreamcli (offline), naming the desktop entry and
# both programs.
file(READ "${METAINFO}" xml)
foreach(part "<id>${ID}</id>" "<launchable type=\"desktop-id\">${ID}.desktop</launchable>"
             "<binary>tarq-label-parser</binary>" "<binary>tarq-label-dump</binary>" "<content_rating" "<url type=\"homepage\">")
  string(FIND "${xml}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${METAINFO} lacks ${part}")
  endif()
endforeach()

find_program(validator appstreamcli)
if(NOT validator)
  message("SKIPPED: appstreamcli is not installed (Debian: appstream)")
  return()
endif()
execute_process(COMMAND "${validator}" validate --no-net "${METAINFO}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate --no-net ${METAINFO} (${rc}):\n${out}")
endif()
