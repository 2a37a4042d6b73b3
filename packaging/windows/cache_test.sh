#!/usr/bin/env bash
# The Windows build's library cache (packaging/windows/lib/cache.sh), over
# two small recipes, "base" and "user" (which needs base), in a scratch tree:
# - a second run builds nothing;
# - a changed recipe rebuilds that library and those that need it, and no
#   other; so does a change of its input (the toolchain digest);
# - a recipe that fails stops at its first failing command, and leaves no
#   build marked as done.
set -euo pipefail
source "$(dirname "$0")/../../tests/xvfb.sh"  # begin_check, fail
lib="$(cd "$(dirname "$0")/lib" && pwd)"
begin_check

root="$work/tree" cache="$work/cache" jobs=1 triple=x toolchain=x toolchain_digest=one
say() { :; }
mkdir -p "$root/packaging/windows/recipes"
recipes="$root/packaging/windows/recipes"
echo 'cmake_library() { :; }' >"$recipes/common.sh"
write_recipe() {  # write_recipe NAME NEEDS [EXTRA_LINE]
    cat >"$recipes/$1.sh" <<RECIPE
installed_package=bash
needs=($2)
${3:-}
build() {
    echo "$1" >>"$work/built.txt"
    echo "\$deps" >"\$dest/deps.txt"
}
RECIPE
}
write_recipe base ""
write_recipe user base
source "$lib/cache.sh"

# run: builds both as scripts/windows does; prints what was built.
run() {
    : >"$work/built.txt"
    (library base && library user) >/dev/null
    tr '\n' ' ' <"$work/built.txt"
}

[ "$(run)" = "base user " ] || fail "the first run did not build both"
[ "$(run)" = "" ] || fail "a second run rebuilt: $(run)"
grep -q "/base-" "$cache"/user-*/deps.txt || fail "user was not given base's folder"
write_recipe user base "# a comment"
[ "$(run)" = "user " ] || fail "a changed recipe of user did not rebuild user alone"
write_recipe base "" "# a comment"
[ "$(run)" = "base user " ] || fail "a changed recipe of base did not rebuild both"
[ "$(find "$cache" -mindepth 1 -maxdepth 1 -name 'base-*' | wc -l)" -eq 1 ] ||
    fail "the earlier build of base was kept"
echo "# an unrelated change" >>"$recipes/../lib.sh"
[ "$(run)" = "" ] || fail "a file that is no recipe rebuilt libraries"
toolchain_digest=two
[ "$(run)" = "base user " ] || fail "a new toolchain did not rebuild both"

write_recipe user base "build_step() { false; echo went on >>\"$work/built.txt\"; }"
sed -i 's/^build() {$/build() {\n    build_step/' "$recipes/user.sh"
if (library base && library user) >/dev/null 2>&1; then
    fail "a failing recipe did not fail"
fi
grep -q "went on" "$work/built.txt" && fail "the recipe went on after its failing command"
# The earlier build stays until one succeeds; the failed one is not marked.
[ "$(find "$cache" -path '*/user-*/.built' | wc -l)" -eq 1 ] || fail "the failed build is marked as built"
echo "ok: the cache rebuilds exactly the libraries whose recipe or inputs changed"
