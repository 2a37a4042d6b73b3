# SQLiteCpp over the SQLite built here.
source_package=sqlitecpp
needs=(sqlite)

build() {
    cmake_library "$src" -DSQLITECPP_INTERNAL_SQLITE=OFF -DSQLITECPP_RUN_CPPLINT=OFF \
        -DSQLITECPP_RUN_CPPCHECK=OFF -DSQLITECPP_BUILD_TESTS=OFF -DSQLITECPP_BUILD_EXAMPLES=OFF
}
