# Runs a command and checks how it ends, for the tests of what a command
# says when it cannot go on:
#   cmake -DSTATUS=2 -DERROR=regex [-DENV=NAME=value] -P expect_run.cmake -- COMMAND...
# STATUS is the exit status it must give, ERROR what its standard error
# must match; ENV is set for it.
include(${CMAKE_CURRENT_LIST_DIR}/words_after_dashes.cmake)
set(command "${words_after_dashes}")
if(ENV)
    set(command ${CMAKE_COMMAND} -E env ${ENV} ${command})
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT status STREQUAL STATUS)
    message(FATAL_ERROR "exit status ${status}, not ${STATUS}\n${output}${errors}")
endif()
if(NOT errors MATCHES "${ERROR}")
    message(FATAL_ERROR "its standard error does not match ${ERROR}:\n${errors}")
endif()
