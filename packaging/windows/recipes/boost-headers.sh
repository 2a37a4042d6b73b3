# Boost is header-only here (Stacktrace, Multiprecision, Core): a folder that
# holds just Debian's boost headers, so that no other header of the build
# machine reaches the cross build. No source package: the version is that of
# the installed libboost-dev.
installed_package=libboost-dev
needs=()

build() {
    mkdir -p "$dest/include"
    ln -s /usr/include/boost "$dest/include/boost"
}
