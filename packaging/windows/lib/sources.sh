# Debian's source packages, through an apt configuration of the cache's own
# ($cache/apt): nothing is added to the system's apt sources, and the system's
# package lists stay as they are. Sourced by scripts/windows, which sets $cache.

apt_dir="$cache/apt"
apt_options=(
    -o Dir::Etc::SourceList="$apt_dir/none.list" -o Dir::Etc::SourceParts="$apt_dir/sources"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
)

# Reads the source package lists, at most once a day.
update_sources() {
    if [ -n "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null)" ]; then
        return
    fi
    mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    cat >"$apt_dir/sources/debian-src.sources" <<'SOURCES'
# Debian 12 source packages, for building hobong's libraries for Windows.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    apt-get "${apt_options[@]}" update -qq >"$apt_dir/update.log" 2>&1 ||
        { cat "$apt_dir/update.log" >&2; fail "cannot read Debian's source package lists"; }
}

# The version `apt-get source PACKAGE` fetches (as in its file names: no epoch).
source_version() {
    apt-get "${apt_options[@]}" source --print-uris -qq "$1" 2>/dev/null |
        sed -n "s/^'[^']*\/$1_\([^']*\)\.dsc'.*/\1/p" | sed 's/%2b/+/gI; s/%7e/~/gI' | head -n1
}

# Unpacks (Debian's patches applied) SOURCE_PACKAGE VERSION once; prints its folder.
fetch_source() {
    local dir="$cache/src/$1_$2"
    if [ ! -f "$dir/.fetched" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        (cd "$dir" && apt-get "${apt_options[@]}" source -qq "$1" >/dev/null 2>"$dir/apt-get.log") ||
            { cat "$dir/apt-get.log" >&2; fail "apt-get source $1 failed"; }
        [ -f "$dir/$1_$2.dsc" ] || fail "apt-get source $1 did not fetch version $2"
        touch "$dir/.fetched"
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}
