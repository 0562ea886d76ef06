# run.sh called from another folder with a relative DISC takes it from that
# folder, and builds the three programs: here with the build tree BUILD, and
# velmora answering --which-disc.
set(work ${WORK})
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/mydisc/Data)
file(COPY_FILE ${SOURCE}/disc/Data/fon.bmp ${work}/mydisc/Data/fon.bmp)
execute_process(COMMAND ${CMAKE_COMMAND} -E env VELMORA_BUILD_DIR=${BUILD} QT_QPA_PLATFORM=offscreen
                        ${SOURCE}/run.sh mydisc --which-disc
                WORKING_DIRECTORY ${work} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                TIMEOUT 600)
string(STRIP "${out}" out)
string(REGEX MATCH "[^\n]*$" last "${out}")
file(REAL_PATH ${work}/mydisc expected)
if(NOT status EQUAL 0 OR last STREQUAL "")
  message(FATAL_ERROR "run.sh mydisc: status ${status}\n${out}\n${err}")
endif()
file(REAL_PATH "${last}" shown)
if(NOT shown STREQUAL expected)
  message(FATAL_ERROR "run.sh mydisc took '${last}', not ${expected}\n${err}")
endif()
foreach(program launcher/velmora pageview/velmora-view tools/vesk/vesk)
  if(NOT EXISTS ${BUILD}/${program})
    message(FATAL_ERROR "run.sh did not build ${program}")
  endif()
endforeach()
