# Helpers the recipes share. A recipe runs in an empty work folder with
#   $src        the unpacked Debian source (with Debian's patches applied)
#   $dest       the folder to install into
#   $deps       the install folders of the libraries it needs, ;-separated
#   $toolchain  cmake/mingw-w64-x86_64.cmake
#   $triple     x86_64-w64-mingw32
#   $jobs       parallel jobs
# and stops at its first failing command. A library's cache folder is keyed on
# its recipe file and this file, so a change here rebuilds every library.

# cmake_library SOURCE_DIR [OPTION...]: a static CMake build installed in $dest.
cmake_library() {
    local dir="$1"
    shift
    cmake -G Ninja -S "$dir" -B build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DHOBONG_WINDOWS_PREFIXES="$deps" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$dest" -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build build --parallel "$jobs"
    cmake --install build
}
