# Cross-building tintrove.exe for 64-bit Windows with Debian's mingw-w64
# (packages g++-mingw-w64-x86-64-posix and mingw-w64-x86-64-dev). The -posix
# compilers use the POSIX thread model, which GoogleTest needs; everything is
# linked statically so that the executables need no DLL of the compiler's
# runtime beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TINTROVE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TINTROVE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TINTROVE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TINTROVE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TINTROVE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs are run through Wine where CMake or CTest runs them.
find_program(TINTROVE_WINE NAMES wine wine64)
if(TINTROVE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TINTROVE_WINE})
endif()
