# 32-bit Windows: the module the production host loads, and its test programs,
# which run under 32-bit Wine where the kernel runs 32-bit programs.
set(KV_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# The 32-bit loader itself: the `wine` on the search path is a wrapper that
# may pick either.
find_program(KV_WINE32 NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CACHE)
if(KV_WINE32)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KV_WINE32})
endif()
