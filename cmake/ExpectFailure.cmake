# Runs a command that must fail and must say why on its standard error:
#   cmake -DCOMMAND=program;arg;... -DEXPECTED=regex [-DEXPECTED_OUTPUT=regex] -P ExpectFailure.cmake
# Passes when the command exits non-zero, its error output matches EXPECTED
# and, when given, its standard output matches EXPECTED_OUTPUT.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(status EQUAL 0)
    message(FATAL_ERROR "the command succeeded; it should have failed with: ${EXPECTED}")
endif()
if(NOT errors MATCHES "${EXPECTED}")
    message(FATAL_ERROR "exit status ${status}, but the error output does not match\n  ${EXPECTED}\nIt was:\n${errors}")
endif()
if(DEFINED EXPECTED_OUTPUT AND NOT output MATCHES "${EXPECTED_OUTPUT}")
    message(FATAL_ERROR "the output does not match\n  ${EXPECTED_OUTPUT}\nIt was:\n${output}")
endif()
message(STATUS "failed as expected: ${errors}")
