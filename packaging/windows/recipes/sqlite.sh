# SQLite from its amalgamation, made on the build machine (it needs tclsh),
# then compiled with the options Debian's own build uses.
source_package=sqlite3
needs=()

build() {
    mkdir native && (cd native && "$src/configure" --disable-tcl && make sqlite3.c sqlite3.h)
    "$triple-gcc-posix" -O2 -fno-strict-aliasing -DSQLITE_SECURE_DELETE \
        -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS \
        -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1 -DSQLITE_ENABLE_UNLOCK_NOTIFY \
        -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ALLOW_ROWID_IN_VIEW \
        -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_JSON1 \
        -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1 -DSQLITE_USE_URI=1 \
        -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_STMTVTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000 \
        -c native/sqlite3.c -o sqlite3.o
    mkdir -p "$dest/include" "$dest/lib"
    "$triple-ar" rcs "$dest/lib/libsqlite3.a" sqlite3.o
    cp native/sqlite3.h "$src/src/sqlite3ext.h" "$dest/include/"
}
