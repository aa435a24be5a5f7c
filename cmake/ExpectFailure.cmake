# Runs a command that must fail and must say why on its standard error:
#   cmake -DCOMMAND=program;arg;... -DEXPECTED=regex -P ExpectFailure.cmake
# Passes when the command exits non-zero and its error output matches EXPECTED.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(status EQUAL 0)
    message(FATAL_ERROR "the command succeeded; it should have failed with: ${EXPECTED}")
endif()
if(NOT errors MATCHES "${EXPECTED}")
    message(FATAL_ERROR "exit status ${status}, but the error output does not match\n  ${EXPECTED}\nIt was:\n${errors}")
endif()
message(STATUS "failed as expected: ${errors}")
