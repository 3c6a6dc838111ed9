# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads:
# std::thread and std::mutex need them). WAYFREL_MINGW_PREFIXES lists the
# folders the dependencies were installed into; nothing is taken from the host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "")

# Passed on to try_compile projects, which read the toolchain file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WAYFREL_MINGW_PREFIXES)
if(NOT WAYFREL_MINGW_PREFIXES AND DEFINED ENV{WAYFREL_MINGW_PREFIXES})
  set(WAYFREL_MINGW_PREFIXES "$ENV{WAYFREL_MINGW_PREFIXES}")
endif()
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${WAYFREL_MINGW_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${WAYFREL_MINGW_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
