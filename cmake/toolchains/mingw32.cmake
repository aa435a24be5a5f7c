# 32-bit Windows: the module the production host loads. Its programs cannot
# run here (64-bit Wine only), so this build has no emulator.
set(KV_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
