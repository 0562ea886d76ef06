# Runs "vesk scan PAGE" and compares its output with the expected file.
execute_process(COMMAND ${VESK} scan ${PAGE} OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vesk scan ${PAGE} exited with ${status}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "vesk scan ${PAGE} gave:\n${actual}\nexpected:\n${expected}")
endif()
