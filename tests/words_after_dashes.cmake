# For a script run as `cmake ... -P script.cmake -- WORD...`: the words
# after the "--", in the list words_after_dashes.
set(words_after_dashes)
set(after_dashes FALSE)
foreach(i RANGE 1 ${CMAKE_ARGC})
    if(after_dashes AND DEFINED CMAKE_ARGV${i})
        list(APPEND words_after_dashes "${CMAKE_ARGV${i}}")
    elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
        set(after_dashes TRUE)
    endif()
endforeach()
