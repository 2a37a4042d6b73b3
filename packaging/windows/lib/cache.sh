# The library cache: each library is cross-built once, statically, into a
# folder of $cache named by its version and a digest of its recipe file
# (packaging/windows/recipes/NAME.sh), the recipes' shared helpers, the
# toolchain digest and the folders of the libraries it needs. Anything else
# (this script, the other recipes, the program's own build) leaves it as it
# is. Sourced by scripts/windows, which sets $cache, $jobs, $toolchain,
# $triple and $toolchain_digest.

recipes="$root/packaging/windows/recipes"
declare -A prefix  # library name -> its install folder in the cache

# recipe_field NAME VARIABLE: a variable the recipe file sets (its source
# package, its needed libraries), read in a subshell.
recipe_field() {
    (source "$recipes/$1.sh" && eval "echo \"\${$2[*]:-}\"")
}

# library_version NAME: the Debian version the library is built from.
library_version() {
    local package
    package="$(recipe_field "$1" source_package)"
    if [ -n "$package" ]; then
        source_version "$package"
    else
        dpkg-query -W -f='${Version}' "$(recipe_field "$1" installed_package)"
    fi
}

# library_folder NAME VERSION: the cache folder of that build of NAME.
library_folder() {
    local dep digest
    digest="$( {
        cat "$recipes/$1.sh" "$recipes/common.sh"
        echo "$2 $toolchain_digest"
        for dep in $(recipe_field "$1" needs); do echo "${prefix[$dep]}"; done
    } | sha256sum | cut -c1-12)"
    echo "$cache/$1-$2-$digest"
}

# library NAME: builds NAME into its cache folder, unless it was built there
# before; its needed libraries must be built first.
library() {
    local name="$1" version dest dep needed=() package src=""
    version="$(library_version "$name")"
    [ -n "$version" ] || fail "no Debian version of $name"
    dest="$(library_folder "$name" "$version")"
    prefix[$name]="$dest"
    [ -f "$dest/.built" ] && return
    say "building $name $version"
    package="$(recipe_field "$name" source_package)"
    [ -z "$package" ] || src="$(fetch_source "$package" "$version")"
    for dep in $(recipe_field "$name" needs); do needed+=("${prefix[$dep]}"); done
    local start=$SECONDS work="$cache/work/$name" log="$cache/work/$name.log"
    rm -rf "$dest" "$work"
    mkdir -p "$dest" "$work"
    # In a shell of its own, which stops at the recipe's first failing
    # command wherever this function is called from.
    if ! deps="$(IFS=';'; echo "${needed[*]}")" src="$src" dest="$dest" triple="$triple" \
        toolchain="$toolchain" jobs="$jobs" common="$recipes/common.sh" recipe="$recipes/$name.sh" \
        bash -euo pipefail -c 'cd "$1" && source "$common" && source "$recipe" && build' \
        build "$work" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        fail "building $name failed; the whole log: $log"
    fi
    rm -rf "$work"
    touch "$dest/.built"
    # Earlier builds of the same library are not needed any more.
    find "$cache" -mindepth 1 -maxdepth 1 -name "$name-[0-9]*" ! -path "$dest" -exec rm -rf {} +
    say "built $name in $((SECONDS - start)) s"
}
