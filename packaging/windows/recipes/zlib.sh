# zlib's static library only (Debian's source lacks the DLL's resource file),
# under the name the other libraries look for.
source_package=zlib
needs=()

build() {
    cmake -G Ninja -S "$src" -B build -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release
    cmake --build build --parallel "$jobs" --target zlibstatic
    mkdir -p "$dest/include" "$dest/lib"
    cp "$src/zlib.h" build/zconf.h "$dest/include/"
    cp build/libzlibstatic.a "$dest/lib/libz.a"
}
