# The cross toolchain: the Debian packages the Windows build needs, and the
# digest of what every library's build depends on besides its own recipe.
# Sourced by scripts/windows, which sets $root and $run_tests.

triple=x86_64-w64-mingw32
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

install_toolchain() {
    local packages=(
        g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
        wine wine64 fonts-wine
        qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libboost-dev
        cmake ninja-build pkg-config gcc make dpkg-dev tcl
    )
    [ "$run_tests" -eq 0 ] || packages+=(xvfb imagemagick fonts-noto-cjk icoutils binutils)
    "$root/scripts/setup" "${packages[@]}"
}

# The compiler, the MinGW-w64 runtime and the toolchain file; read once they
# are installed.
toolchain_digest() {
    {
        "$triple-g++-posix" --version | head -n1
        dpkg-query -W -f='${Version}\n' mingw-w64-x86-64-dev
        cat "$toolchain"
    } | sha256sum | cut -c1-12
}
