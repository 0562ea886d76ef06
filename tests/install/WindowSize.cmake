# velmora on a virtual display tells the window manager that its window's
# size is fixed: the normal hints of its 800 x 600 window give the same least
# and largest size, so that no window manager offers to resize it.
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" sh -c
                "\"$0\" \"$1\" & program=$!; sleep 3
                 for id in $(xwininfo -root -tree | grep ' 800x600+' | awk '{print $1}'); do xprop -id $id WM_NORMAL_HINTS; done
                 kill $program"
                ${VELMORA} ${DISC}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT out MATCHES "minimum size: 800 by 600" OR NOT out MATCHES "maximum size: 800 by 600")
  message(FATAL_ERROR "the menu window's size hints are not fixed at 800 x 600 (${status}):\n${out}\n${err}")
endif()
