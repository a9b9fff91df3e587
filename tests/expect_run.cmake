# Runs a command and checks how it ends, for the tests of what a command
# says when it cannot go on:
#   cmake -DSTATUS=2 -DERROR=regex [-DENV=NAME=value] -P expect_run.cmake -- COMMAND...
# STATUS is the exit status it must give, ERROR what its standard error
# must match; ENV is set for it.
set(command)
set(after_dashes FALSE)
foreach(i RANGE 1 ${CMAKE_ARGC})
    if(after_dashes AND DEFINED CMAKE_ARGV${i})
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
        set(after_dashes TRUE)
    endif()
endforeach()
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
