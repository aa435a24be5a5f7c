# Warnings for the project's own targets (not for the system libraries they use).
function(kv_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${KV_WARNINGS_AS_ERRORS}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
            -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough
            $<$<BOOL:${KV_WARNINGS_AS_ERRORS}>:-Werror>
            # GCC 12 reports impossible overlaps in inlined std::string copies at -O2 and above.
            $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict>)
    endif()
endfunction()
