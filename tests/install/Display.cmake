# velmora, velmora-view and vesk (on the window system's platform) with a
# DISPLAY that is set but has no server behind it: each says so and exits 1,
# where the toolkit would end the process. Under a virtual display
# (xvfb-run, when installed) the same check lets them start.
set(faults)
set(page ${DISC}/Help/help.htm)
set(programs
  "velmora" "${VELMORA}|${DISC}"
  "velmora-view" "${VIEW}|${page}"
  "vesk" "${VESK}|dump|${page}")
set(wanted "no display to open the window on (cannot connect to :99)")
while(programs)
  list(POP_FRONT programs name command)
  string(REPLACE "|" ";" command "${command}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:99 ${command}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  string(FIND "${err}" "${name}: ${wanted}\n" said)
  if(NOT status EQUAL 1 OR said EQUAL -1)
    list(APPEND faults "${name} on DISPLAY=:99: status ${status}\n${err}")
  endif()
endwhile()

find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24"
                          ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=xcb ${VESK} dump ${page}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^vesk dump: ")
    list(APPEND faults "vesk on a virtual display: status ${status}\n${err}")
  endif()
endif()

if(faults)
  message(FATAL_ERROR ${faults})
endif()
