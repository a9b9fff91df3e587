# Records every case of one program anew from its reference answer, into a
# copy of its folder of cases, and fails when a recording differs from the
# committed case:
#   cmake -DLESSONCHECK=path -DCASES=folder -DPROGRAM=name -DWORK=folder
#         -P record_check.cmake -- [OPTION...]
# CASES/PROGRAM/PROGRAM.cpp is the reference answer; every case of CASES is
# copied into WORK first (a case may share the screen of another program's).
include(${CMAKE_CURRENT_LIST_DIR}/words_after_dashes.cmake)
set(options "${words_after_dashes}")
file(REMOVE_RECURSE ${WORK})
file(GLOB cases RELATIVE ${CASES} ${CASES}/*/*.case)
foreach(case IN LISTS cases)
    configure_file(${CASES}/${case} ${WORK}/${case} COPYONLY)
endforeach()
execute_process(
    COMMAND ${LESSONCHECK} record ${PROGRAM} ${CASES}/${PROGRAM}/${PROGRAM}.cpp --cases ${WORK}
            ${options}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status STREQUAL "0")
    message(FATAL_ERROR "exit status ${status}\n${output}${errors}")
endif()
if(output MATCHES ": changed\n" OR NOT errors STREQUAL "")
    message(FATAL_ERROR "recorded anew from ${PROGRAM}.cpp, a case differs from the committed "
                        "one:\n${output}${errors}")
endif()
file(REMOVE_RECURSE ${WORK})
