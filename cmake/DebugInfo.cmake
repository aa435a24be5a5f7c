# Debug information kept apart (KV_SPLIT_DEBUG_INFO): a shipped binary is
# stripped and names its debug file (.gnu_debuglink), which a debugger finds
# beside it or in the package's debug/ folder.
if(KV_SPLIT_DEBUG_INFO)
    add_compile_options(-g)
endif()

# kv_keep_debug_info_apart(TARGET): in the folder that makes TARGET.
function(kv_keep_debug_info_apart target)
    if(NOT KV_SPLIT_DEBUG_INFO)
        return()
    endif()
    set(file $<TARGET_FILE_NAME:${target}>)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
        COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${file}.debug ${file}
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
        COMMENT "Keeping the debug information of ${target} apart"
        VERBATIM)
    install(FILES $<TARGET_FILE:${target}>.debug DESTINATION debug)
endfunction()
