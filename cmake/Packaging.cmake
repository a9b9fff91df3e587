# What a package holds besides the programs, and how CPack builds it:
#   cpack --config build/release/CPackConfig.cmake
# writes a .deb and a .tar.gz on Linux (a .tar.gz on macOS, a .zip on
# Windows) into build/release/packages/.

set(package_name count-and-repeat)
set(package_contact "The count-and-repeat authors <authors@count-and-repeat.invalid>")
# Debian's tools look for a package's documents under its own name.
set(package_doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package_name})
set(generated_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)

# gzip files at the highest level and without a timestamp, as Debian asks.
function(add_gzip_file input output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
                ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output}
                -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/gzip.cmake
        DEPENDS ${input} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/gzip.cmake
        VERBATIM)
endfunction()

# A manual page for each program, and for lessoncheck where it is built, in
# section 1, with this version filled in.
set(manual_pages ${programs})
if(TARGET lessoncheck)
    list(APPEND manual_pages lessoncheck)
endif()
set(compressed_files)
# Each page stands beside its program's source: lessons/<program>/ and checker/cli/.
set(page_folders)
foreach(program IN LISTS programs)
    list(APPEND page_folders lessons/${program})
endforeach()
list(APPEND page_folders checker/cli)
foreach(program IN LISTS manual_pages)
    list(FIND manual_pages ${program} index)
    list(GET page_folders ${index} folder)
    configure_file(${folder}/${program}.1.in ${generated_dir}/man/${program}.1 @ONLY)
    set(page ${generated_dir}/${program}.1.gz)
    add_gzip_file(${generated_dir}/man/${program}.1 ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND compressed_files ${page})
endforeach()

# The changelog, in Debian's format, for this version.
configure_file(packaging/changelog.in ${generated_dir}/changelog @ONLY)
add_gzip_file(${generated_dir}/changelog ${generated_dir}/changelog.gz)
list(APPEND compressed_files ${generated_dir}/changelog.gz)
add_custom_target(compressed_documents ALL DEPENDS ${compressed_files})

# The licence as Debian's machine-readable copyright file: LICENSE's
# permission text, each line indented by one space, empty lines as " .".
file(READ LICENSE license_text)
string(REGEX REPLACE "^.*\n\n(Permission is hereby granted)" "\\1" license_terms "${license_text}")
string(REGEX REPLACE "\n+$" "" license_terms "${license_terms}")
string(REPLACE "\n\n" "\n.\n" license_terms "${license_terms}")
string(REPLACE "\n" "\n " license_terms "${license_terms}")
file(WRITE ${generated_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${package_name}
Upstream-Contact: ${package_contact}

Files: *
Copyright: 2026 The count-and-repeat authors
License: Expat
 ${license_terms}
")

# What a learner reads: the README and the seven sources; and HACKING.md,
# which the README links to.
install(FILES README.md HACKING.md ${generated_dir}/copyright ${generated_dir}/changelog.gz
    DESTINATION ${package_doc_dir})
foreach(program IN LISTS programs)
    install(FILES lessons/${program}/${program}.cpp DESTINATION ${package_doc_dir}/sources)
endforeach()
# The learners' exercises; lessoncheck has their cases (the teachers'
# answers stay in the source tree).
install(FILES exercises/README.md DESTINATION ${package_doc_dir}/exercises)

set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_VENDOR "The count-and-repeat authors")
set(CPACK_PACKAGE_CONTACT ${package_contact})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "seven small programs that teach counting and repeating")
set(CPACK_PACKAGE_DESCRIPTION
"Seven short C++ console programs, each one file written to be read, that
show how a program counts and repeats: what ++x and x++ do (bumpshow,
bumporder), a countdown from a number you type (launchtick), the table of 3
with a for loop and with a while loop (thricestep, thriceguard), and the
average of scores ended by a sentinel or counted first (stopmean,
tallymean). Each program has a manual page, and its source is installed
beside the README for learners to read. With lessoncheck, learners check
their own versions of the programs against the lessons' screens, and
teachers check a class.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
# Folders are made with the builder's umask; a package's are 755 whatever it is.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/package-folders.cmake)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
elseif(APPLE)
    set(CPACK_GENERATOR TGZ)
else()
    set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# lessoncheck compiles .cpp files, and runs them in a sandbox where it can.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "g++ | clang, bubblewrap")

include(CPack)
