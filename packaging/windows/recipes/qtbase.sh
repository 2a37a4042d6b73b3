# Qt's modules the program and its tests use (Core, Gui, Widgets, Test) with
# the Windows platform plugin, static, with Debian's host tools (moc, rcc, uic).
source_package=qt6-base
needs=()

# INPUT_opengl=no: FEATURE_opengl=OFF alone leaves dynamic OpenGL on, and the
# Windows plugin then does not compile. directwrite3 goes off with direct2d:
# the DirectWrite font database is compiled only with direct2d, but used
# whenever directwrite3 is on. tabletevent off: Debian's tarball drops
# wintab.h. androiddeployqt off: Debian turns it on in cross builds.
build() {
    cmake_library "$src" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_static_runtime=ON -DFEATURE_pkg_config=OFF \
        -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_testlib=ON \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
        -DFEATURE_androiddeployqt=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
        -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
    # Qt Test is part of the build: the window tests run under Wine.
    [ -f "$dest/lib/libQt6Test.a" ] || { echo "no Qt Test in $dest" >&2; return 1; }
}
