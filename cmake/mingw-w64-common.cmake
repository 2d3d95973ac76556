# Cross-compiling for Windows with Debian's mingw-w64; the including
# toolchain file sets CMAKE_SYSTEM_PROCESSOR and ZAL_MINGW_TRIPLET.
# The POSIX thread variant of the compilers: the default one has no std::thread.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${ZAL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZAL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZAL_MINGW_TRIPLET}-windres)
set(CMAKE_DLLTOOL ${ZAL_MINGW_TRIPLET}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${ZAL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
