# Runs the programs installed in PREFIX from folders of their own below WORK:
# velmora --version; velmora --which-disc with no disc named, which takes a
# disc in the current directory (named in any case), else the sample disc of
# the prefix it sits in, else says where it looked; vesk dump of an installed
# page from another folder, and from the disc's own folder with its pictures.
set(bin ${PREFIX}/${BINDIR})
file(REAL_PATH ${PREFIX}/${DATADIR}/velmora/disc disc)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty)
set(faults)

# Runs a command in a folder; its status, output and errors in run_status,
# run_out and run_err.
function(run_in folder)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${folder} RESULT_VARIABLE status
                  OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(run_status "${status}" PARENT_SCOPE)
  set(run_out "${out}" PARENT_SCOPE)
  set(run_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_output what wanted)
  if(NOT run_status EQUAL 0 OR NOT run_out STREQUAL wanted)
    set(faults ${faults} "${what}: status ${run_status}, '${run_out}', not '${wanted}'\n${run_err}" PARENT_SCOPE)
  endif()
endfunction()

run_in(${WORK}/empty ${bin}/velmora --version)
expect_output("velmora --version" "velmora ${VERSION}")

run_in(${WORK}/empty ${bin}/velmora --which-disc)
expect_output("velmora --which-disc in an empty folder" "${disc}")

file(MAKE_DIRECTORY ${WORK}/cased/DATA)
file(COPY_FILE ${disc}/Data/fon.bmp ${WORK}/cased/DATA/FON.BMP)
file(REAL_PATH ${WORK}/cased cased)
run_in(${WORK}/cased ${bin}/velmora --which-disc)
expect_output("velmora --which-disc in a disc folder named in capitals" "${cased}")

# The program alone in a prefix of its own, without a disc beside it.
file(MAKE_DIRECTORY ${WORK}/lonely/bin)
file(COPY ${bin}/velmora DESTINATION ${WORK}/lonely/bin)
run_in(${WORK}/empty ${WORK}/lonely/bin/velmora --which-disc)
if(EXISTS ${CONFIGURED_DISC}/Data/fon.bmp)
  # This machine has an installed disc where the build was configured to put it.
  file(REAL_PATH ${CONFIGURED_DISC} configured)
  expect_output("velmora --which-disc with no disc beside it" "${configured}")
else()
  file(REAL_PATH ${WORK}/empty empty)
  string(FIND "${run_err}" "looked in:\n  ${empty}\n  ${WORK}/lonely/share/velmora/disc\n" listed)
  if(NOT run_status EQUAL 2 OR NOT run_out STREQUAL "" OR listed EQUAL -1)
    list(APPEND faults "velmora --which-disc with no disc anywhere: status ${run_status}, '${run_out}'\n${run_err}")
  endif()
endif()

run_in(${WORK}/empty ${bin}/vesk dump ${disc}/Help/help.htm)
if(NOT run_status EQUAL 0 OR NOT run_out MATCHES "^vesk dump: control width 780.*\nsection 0 TSection ")
  list(APPEND faults "vesk dump of the installed help page: status ${run_status}\n${run_out}\n${run_err}")
endif()
# From the disc's folder, the page's pictures are found on the installed disc
# (under the name the viewer makes of "../Data/logo.gif": in small letters).
run_in(${disc} ${bin}/vesk dump Help/help.htm)
if(NOT run_status EQUAL 0 OR NOT run_out MATCHES "src=\"D:\\\\\\\\data\\\\\\\\logo.gif\" picture=bitmap 190x46")
  list(APPEND faults "vesk dump in the installed disc: status ${run_status}\n${run_out}\n${run_err}")
endif()

if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "${report}")
endif()
