# The program's cross build and its zip. Sourced by scripts/windows, which
# sets $root, $jobs, $toolchain and the libraries' folders in ${prefix[@]}.

# configure_hobong BUILD_DIR [OPTION...]: a cross build of this tree.
configure_hobong() {
    local dir="$1" prefixes fresh=()
    shift
    prefixes="$(IFS=';'; echo "${prefix[*]}")"
    # The build folder keeps where it found each library; a library rebuilt
    # into a new cache folder (the old one removed) needs a fresh configuration.
    [ "$(cat "$dir.prefixes" 2>/dev/null)" = "$prefixes" ] || fresh=(--fresh)
    cmake "${fresh[@]}" -G Ninja -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DHOBONG_WINDOWS_PREFIXES="$prefixes" -DCMAKE_BUILD_TYPE=Release -DHOBONG_STATIC=ON \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DHOBONG_QT_TRANSLATION=/usr/share/qt6/translations/qtbase_ko.qm \
        -DHOBONG_BUILD_BENCH=OFF "$@" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log" >&2; fail "configuring $dir failed"; }
    echo "$prefixes" >"$dir.prefixes"
}

# build_target BUILD_DIR TARGET...: builds, and shows the log's end on failure.
build_target() {
    local dir="$1"
    shift
    cmake --build "$dir" --parallel "$jobs" --target "$@" >"$dir.build.log" 2>&1 ||
        { tail -n 60 "$dir.build.log" >&2; fail "building $* in $dir failed; the log: $dir.build.log"; }
}

# build_package BUILD_DIR: the zip of hobong.exe and its guide; sets $zip.
build_package() {
    local dir="$1" start=$SECONDS version exe_bytes
    say "building hobong.exe in $dir"
    configure_hobong "$dir" -DHOBONG_PACKAGED=ON -DHOBONG_BUILD_TESTS=OFF
    build_target "$dir" package
    version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$dir/CPackConfig.cmake")"
    zip="$dir/hobong-$version-win64.zip"
    [ -f "$zip" ] || fail "no $zip"
    exe_bytes="$(cmake -E tar tvf "$zip" | awk '/hobong\.exe$/{print $5}')"
    say "built $zip in $((SECONDS - start)) s ($(du -k "$zip" | cut -f1) KiB; hobong.exe: $exe_bytes bytes)"
}
