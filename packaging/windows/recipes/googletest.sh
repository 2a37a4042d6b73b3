# GoogleTest and GoogleMock, for the tests under Wine.
source_package=googletest
needs=()

build() {
    cmake_library "$src" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}
