# expat. Debian's security fixes test `XML_DTD == 1`, as autotools'
# expat_config.h defines it; CMake's defines XML_DTD and XML_NS empty, so they
# get the value.
source_package=expat
needs=()

build() {
    local dir="$src"
    [ -f "$dir/expat/CMakeLists.txt" ] && dir="$src/expat"
    cmake -G Ninja -S "$dir" -B build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dest" -DEXPAT_SHARED_LIBS=OFF \
        -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
        -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
    sed -i 's/^#define XML_DTD$/#define XML_DTD 1/; s/^#define XML_NS$/#define XML_NS 1/' \
        build/expat_config.h
    cmake --build build --parallel "$jobs"
    cmake --install build
}
