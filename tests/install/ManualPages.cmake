# Formats every manual page of PAGES with all of groff's warnings on: any
# warning, such as an unknown request or a broken font change, fails.
find_program(GROFF groff REQUIRED)
file(GLOB pages ${PAGES}/*.1)
if(NOT pages)
  message(FATAL_ERROR "no manual pages in ${PAGES}")
endif()
foreach(page IN LISTS pages)
  execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${page} RESULT_VARIABLE status ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR warnings)
    message(FATAL_ERROR "${page}:\n${warnings}")
  endif()
endforeach()
