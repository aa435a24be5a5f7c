# What a host developer installs (`cmake --install`) or unpacks (CPack: a ZIP
# for Windows, a .tar.gz for Linux): the module with the library that draws
# its panel, their import libraries and separate debug information, pt-host
# with the repository's scenarios and the demo office, and the documents.
#
#   bin/      pt_Kolvane.dll|.so, Pirvex.dll|.so, pt-host[.exe]: the module beside its host, as a host loads it
#   lib/      libpt_Kolvane.dll.a (MinGW) and pt_Kolvane.lib (a Microsoft linker's), Windows only
#   debug/    each binary's debug information, which the binary names (.gnu_debuglink)
#   share/pt_Kolvane/  scenarios/*.txt and demo_office.json for pt-host
#   doc/      README.md and docs/
include(GNUInstallDirs)

set(KV_SHIPPED_LIBRARIES pt_Kolvane Pirvex)
install(TARGETS pt_Kolvane RUNTIME DESTINATION bin LIBRARY DESTINATION bin ARCHIVE DESTINATION lib)
# Only the module loads the panel's library, by name: no host links with it.
install(TARGETS Pirvex RUNTIME DESTINATION bin LIBRARY DESTINATION bin ARCHIVE DESTINATION lib EXCLUDE_FROM_ALL)
if(TARGET pt-host)
    install(TARGETS pt-host RUNTIME DESTINATION bin)
endif()

# An import library a Microsoft linker reads, made from the exports' list (in
# the short form that linker writes itself). On i686 the host's compiler
# refers to the decorated standard-call names (_PT_Initialize@20), which the
# DLL exports undecorated.
if(WIN32)
    find_program(KV_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-16 llvm-dlltool-15 llvm-dlltool-14 REQUIRED)
    set(import_library ${CMAKE_BINARY_DIR}/lib/pt_Kolvane.lib)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(exports_list ${CMAKE_BINARY_DIR}/lib/pt_Kolvane_import.def)
        file(STRINGS ${PROJECT_SOURCE_DIR}/src/module/pt_Kolvane_i686.def lines)
        set(decorated "LIBRARY pt_Kolvane.dll\nEXPORTS\n")
        foreach(line IN LISTS lines)
            if(line MATCHES "^[ \t]*[A-Za-z_]+[ \t]*=[ \t]*([A-Za-z_]+@[0-9]+)")
                string(APPEND decorated "    ${CMAKE_MATCH_1}\n")
            endif()
        endforeach()
        file(WRITE ${exports_list} "${decorated}")
        set(dlltool_arguments -m i386 --kill-at)
    else()
        set(exports_list ${PROJECT_SOURCE_DIR}/src/module/pt_Kolvane.def)
        set(dlltool_arguments -m i386:x86-64)
    endif()
    add_custom_command(OUTPUT ${import_library}
        COMMAND ${KV_LLVM_DLLTOOL} ${dlltool_arguments} -d ${exports_list} -D pt_Kolvane.dll -l ${import_library}
        DEPENDS ${exports_list}
        COMMENT "Making the import library of pt_Kolvane.dll for Microsoft linkers"
        VERBATIM)
    add_custom_target(pt_Kolvane_import_library ALL DEPENDS ${import_library})
    install(FILES ${import_library} DESTINATION lib)
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/host/scenarios/ DESTINATION share/pt_Kolvane/scenarios
        FILES_MATCHING PATTERN "*.txt" PATTERN "failing" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/host/demo_office.json DESTINATION share/pt_Kolvane)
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
