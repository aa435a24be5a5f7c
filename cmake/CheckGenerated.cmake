# Fails when a file committed to the tree is not what its generator writes now
# (the interface reference and header, the demo office the package ships).
# -DPROGRAM=the generator, -DWHAT=its argument (it writes the file's text to standard output),
# -DCOMMITTED=the file, -DREGENERATE=the command that writes it again.
execute_process(COMMAND ${PROGRAM} ${WHAT} OUTPUT_VARIABLE generated RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${WHAT} failed (${status})")
endif()
if(NOT EXISTS ${COMMITTED})
    message(FATAL_ERROR "${COMMITTED} is missing; write it with: ${REGENERATE}")
endif()
file(READ ${COMMITTED} committed)
if(NOT committed STREQUAL generated)
    message(FATAL_ERROR "${COMMITTED} is not what ${PROGRAM} ${WHAT} writes now; write it again with: ${REGENERATE}")
endif()
message(STATUS "${COMMITTED} is current")
