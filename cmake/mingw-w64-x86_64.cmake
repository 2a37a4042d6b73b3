# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compiler (the POSIX
# threads variant, which C++ threads need).
#
#   -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   -DHOBONG_WINDOWS_PREFIXES="dir;dir;..."   install folders of the cross-built
#                                             libraries, searched as target roots
#
# Programs built here that run during the build (make_seed, test discovery)
# run under Wine, in a Wine folder of the build tree's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(HOBONG_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HOBONG_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HOBONG_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HOBONG_MINGW_TRIPLE}-windres)
set(CMAKE_AR /usr/bin/${HOBONG_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${HOBONG_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# try_compile projects see the same library folders.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HOBONG_WINDOWS_PREFIXES)

# Headers, libraries and packages come from the target's folders only; the
# build machine's own (its glibc headers, its Qt) must never leak in.
set(CMAKE_FIND_ROOT_PATH ${HOBONG_WINDOWS_PREFIXES} /usr/${HOBONG_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the target's .pc files only.
set(hobong_pkg_config_dirs)
foreach(prefix IN LISTS HOBONG_WINDOWS_PREFIXES)
    list(APPEND hobong_pkg_config_dirs ${prefix}/lib/pkgconfig)
endforeach()
list(APPEND hobong_pkg_config_dirs /usr/${HOBONG_MINGW_TRIPLE}/lib/pkgconfig)
string(REPLACE ";" ":" hobong_pkg_config_dirs "${hobong_pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${hobong_pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

find_program(HOBONG_WINE wine)
if(HOBONG_WINE)
    # No Mono or Gecko installer prompts, no debug chatter.
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all
            WINEDLLOVERRIDES=mscoree,mshtml= ${HOBONG_WINE})
endif()
