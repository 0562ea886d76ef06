# Runs PROGRAM --which-disc in the working directory and checks that it names
# the folder EXPECTED.
execute_process(COMMAND ${PROGRAM} --which-disc RESULT_VARIABLE status
                OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REAL_PATH "${EXPECTED}" expected)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "velmora --which-disc gave status ${status} and '${out}', not '${expected}':\n${err}")
endif()
