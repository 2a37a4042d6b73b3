# libxlsxwriter takes UTF-8 file names on Windows and opens them with the
# wide-character calls, but its MinGW build undefines _WIN32 and falls back to
# fopen, which takes the ANSI code page: a Korean name then fails on a
# Western Windows. This build keeps the Windows file handling.
source_package=libxlsxwriter
needs=(zlib)

build() {
    cp -a "$src/." source
    sed -i '/^#ifdef __MINGW32__$/,/^#endif$/d' source/src/utility.c source/src/packager.c
    sed -i 's|^    if(MSVC)$|    if(WIN32)|' source/CMakeLists.txt  # minizip's iowin32.c
    if grep -q '^#undef _WIN32' source/src/utility.c source/src/packager.c; then
        echo "libxlsxwriter: the MinGW file handling is still there" >&2
        return 1
    fi
    cmake_library source -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
}
