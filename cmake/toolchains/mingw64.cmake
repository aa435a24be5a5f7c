# 64-bit Windows: the module for 64-bit hosts and the test programs, which run
# under Wine on Linux.
set(KV_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

find_program(KV_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CACHE)
if(KV_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${KV_WINE64})
endif()
