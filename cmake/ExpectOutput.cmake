# Runs a command that must succeed and print exactly a file's text, as a file
# shipped beside a program must stay what the program itself writes:
#   cmake -DCOMMAND=program;arg;... -DEXPECTED_FILE=path [-DREGENERATE=hint] -P ExpectOutput.cmake
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the command failed (${status}): ${errors}")
endif()
file(READ ${EXPECTED_FILE} expected)
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "${EXPECTED_FILE} is not what the command prints now. ${REGENERATE}")
endif()
