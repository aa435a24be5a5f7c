# What a host developer installs (`cmake --install`) or unpacks (CPack: a ZIP
# for Windows, a .tar.gz for Linux): the module with the library that draws
# its panel, their import libraries and separate debug information, pt-host
# with the repository's scenarios and the demo office, and the documents.
#
#   bin/      pt_Kolvane.dll|.so, Pirvex.dll|.so, pt-host[.exe]: the module beside its host, as a host loads it
#   include/  pt_kolvane_host.h, the header a host copies alone
#   lib/      libpt_Kolvane.dll.a (MinGW) and pt_Kolvane.lib (a Microsoft linker's), Windows only
#   debug/    each binary's debug information, which the binary names (.gnu_debuglink)
#   share/pt_Kolvane/  scenarios/*.txt and demo_office.json for pt-host; examples/host_example.c
#   doc/      README.md and docs/
include(GNUInstallDirs)

set(KV_SHIPPED_LIBRARIES pt_Kolvane Pirvex)
# The import library the linker writes beside a DLL knows only the names the
# DLL exports; the package's own (below) serve the host's compilers.
# Only the module loads the panel's library, by name: no host links with it.
install(TARGETS ${KV_SHIPPED_LIBRARIES} RUNTIME DESTINATION bin LIBRARY DESTINATION bin
        ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
if(TARGET pt-host)
    install(TARGETS pt-host RUNTIME DESTINATION bin)
endif()

# The import libraries a host links with, made from the exports' list: one a
# Microsoft linker reads (in the short form that linker writes itself) and
# MinGW's. On i686 the host's compiler refers to the decorated standard-call
# names (_PT_Initialize@20), which the DLL exports undecorated.
if(WIN32)
    find_program(KV_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-16 llvm-dlltool-15 llvm-dlltool-14 REQUIRED)
    set(import_folder ${CMAKE_BINARY_DIR}/lib)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(exports_list ${import_folder}/pt_Kolvane_import.def)
        file(STRINGS ${PROJECT_SOURCE_DIR}/src/module/pt_Kolvane_i686.def lines)
        set(decorated "LIBRARY pt_Kolvane.dll\nEXPORTS\n")
        foreach(line IN LISTS lines)
            if(line MATCHES "^[ \t]*[A-Za-z_]+[ \t]*=[ \t]*([A-Za-z_]+@[0-9]+)")
                string(APPEND decorated "    ${CMAKE_MATCH_1}\n")
            endif()
        endforeach()
        file(WRITE ${exports_list} "${decorated}")
        set(machine -m i386 --kill-at)
    else()
        set(exports_list ${PROJECT_SOURCE_DIR}/src/module/pt_Kolvane.def)
        set(machine -m i386:x86-64)
    endif()
    set(import_libraries ${import_folder}/pt_Kolvane.lib ${import_folder}/libpt_Kolvane.dll.a)
    # GNU dlltool names the library's members after the path it writes: it writes in its folder.
    add_custom_command(OUTPUT ${import_libraries}
        COMMAND ${KV_LLVM_DLLTOOL} ${machine} -d ${exports_list} -D pt_Kolvane.dll -l pt_Kolvane.lib
        COMMAND ${CMAKE_DLLTOOL} ${machine} -d ${exports_list} -D pt_Kolvane.dll -l libpt_Kolvane.dll.a
        WORKING_DIRECTORY ${import_folder}
        DEPENDS ${exports_list}
        COMMENT "Making the import libraries of pt_Kolvane.dll"
        VERBATIM)
    add_custom_target(pt_Kolvane_import_libraries ALL DEPENDS ${import_libraries})
    install(FILES ${import_libraries} DESTINATION lib)
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/host/scenarios/ DESTINATION share/pt_Kolvane/scenarios
        FILES_MATCHING PATTERN "*.txt" PATTERN "failing" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/host/demo_office.json DESTINATION share/pt_Kolvane)
install(FILES ${PROJECT_SOURCE_DIR}/include/pt_kolvane_host.h DESTINATION include)
install(FILES ${PROJECT_SOURCE_DIR}/examples/host_example.c DESTINATION share/pt_Kolvane/examples)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION doc)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION doc/docs)

set(CPACK_PACKAGE_NAME pt_Kolvane)
set(CPACK_PACKAGE_VENDOR "${KV_COMPANY}")
set(CPACK_PACKAGE_VERSION ${KV_VERSION_TEXT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Payment-type module of the operator workstation: the credit enquiry")
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(CPACK_SYSTEM_NAME win32)
    else()
        set(CPACK_SYSTEM_NAME win64)
    endif()
else()
    set(CPACK_GENERATOR TGZ)
    set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
