# The version a Windows administrator reads in each DLL's properties: the
# project's version with a build number, the product, what the file is, the
# company and the copyright.
#
# The build number is the count of commits on the built revision unless
# KV_BUILD_NUMBER sets it (a build farm's own counter); 0 outside a checkout.
if(NOT DEFINED KV_BUILD_NUMBER)
    find_package(Git QUIET)
    set(commits 0)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE commits OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
        if(failed OR NOT commits MATCHES "^[0-9]+$")
            set(commits 0)
        endif()
    endif()
    set(KV_BUILD_NUMBER ${commits} CACHE STRING "The build number in the version resources (0-65535)")
endif()
if(NOT KV_BUILD_NUMBER MATCHES "^[0-9]+$" OR KV_BUILD_NUMBER GREATER 65535)
    message(FATAL_ERROR "KV_BUILD_NUMBER must be a number from 0 to 65535, not '${KV_BUILD_NUMBER}'")
endif()

set(KV_PRODUCT "pt_Kolvane" CACHE STRING "The product name in the version resources")
set(KV_COMPANY "Разработчики pt_Kolvane" CACHE STRING "The company name in the version resources")
set(KV_COPYRIGHT "© 2026-2027 Разработчики pt_Kolvane" CACHE STRING "The copyright in the version resources")
set(KV_VERSION_TEXT ${PROJECT_VERSION}.${KV_BUILD_NUMBER})

# kv_add_version_resource(TARGET DESCRIPTION): TARGET's DLL carries the version
# information, DESCRIPTION as what the file is.
function(kv_add_version_resource target description)
    if(NOT WIN32)
        return()
    endif()
    set(KV_VERSION_FILE ${target}.dll)
    set(KV_VERSION_INTERNAL_NAME ${target})
    set(KV_VERSION_DESCRIPTION "${description}")
    set(KV_VERSION_COMMAS
        "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${KV_BUILD_NUMBER}")
    configure_file(${PROJECT_SOURCE_DIR}/src/module/version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
endfunction()
