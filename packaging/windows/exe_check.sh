#!/usr/bin/env bash
# What the Windows zip holds and what Windows reads from hobong.exe before it
# runs a line of it:
# - the zip holds hobong.exe and the clerk's guide (사용안내.txt: UTF-8 with a
#   byte order mark and CRLF line ends, as Notepad of every Windows 10 reads it);
# - the manifest read back from the exe's resources is the one the build
#   configured, with every setting the program relies on;
# - the header asks for 64-bit Windows 10 (operating system and subsystem
#   10.0, a GUI program), and the newest Windows 10 release whose DPI
#   functions the exe imports is the one the guide names.
# Usage: exe_check.sh ZIP MANIFEST
set -euo pipefail
zip="$(realpath "$1")"
manifest="$(realpath "$2")"
triple=x86_64-w64-mingw32
guide_name="사용안내.txt"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
pass() { echo "ok: $*"; }

(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
folder="$(basename "$zip" .zip)"
entries="$(cd "$work" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"
expected="$(printf '%s\n' "./$folder/hobong.exe" "./$folder/$guide_name" | LC_ALL=C sort | tr '\n' ' ')"
[ "$entries" = "$expected" ] || fail "the zip holds: $entries"
exe="$work/$folder/hobong.exe"
guide="$work/$folder/$guide_name"
pass "the zip holds hobong.exe and $guide_name only"

[ "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "the guide has no byte order mark"
if tr -d '\r' <"$guide" | cmp -s - "$guide" || grep -q $'[^\r]$' "$guide"; then
    fail "the guide's lines do not all end in CRLF"
fi
pass "the guide is UTF-8 with a byte order mark and CRLF line ends"

# The manifest: resource 1 of type 24 (RT_MANIFEST).
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest.xml" 2>"$work/wrestool.log" ||
    fail "no manifest resource in hobong.exe: $(cat "$work/wrestool.log")"
cmp -s "$work/manifest.xml" "$manifest" || fail "the embedded manifest is not $manifest"
settings=(
    'level="asInvoker"'
    'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'
    '>PerMonitorV2</dpiAwareness>'
    '>true/pm</dpiAware>'
    '>UTF-8</activeCodePage>'
    '>true</longPathAware>'
    'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'
)
for setting in "${settings[@]}"; do
    grep -qF "$setting" "$work/manifest.xml" || fail "the manifest lacks $setting"
done
pass "the manifest read back from hobong.exe: asInvoker, Windows 10/11, PerMonitorV2 and" \
    "dpiAware, UTF-8 code page, long paths, common controls 6"

"$triple-objdump" -p "$exe" >"$work/headers.txt"
header_field() { awk -v f="$1" '$1 == f {print $2; exit}' "$work/headers.txt"; }
[ "$(header_field Magic)" = 020b ] || fail "hobong.exe is not a 64-bit (PE32+) program"
[ "$(header_field Subsystem)" = 00000002 ] || fail "hobong.exe is not a Windows GUI program"
for field in OSystemVersion SubsystemVersion; do
    version="$(header_field "Major$field").$(header_field "Minor$field")"
    [ "$version" = 10.0 ] || fail "the header's $field is $version, not 10.0"
done
pass "the header: 64-bit Windows GUI program, operating system and subsystem 10.0"

# The Windows 10 release (0: an older Windows) that brought each DPI function.
declare -A dpi_release=(
    [SetProcessDPIAware]=0 [IsProcessDPIAware]=0
    [SetProcessDpiAwareness]=0 [GetProcessDpiAwareness]=0 [GetDpiForMonitor]=0
    [LogicalToPhysicalPointForPerMonitorDPI]=0 [PhysicalToLogicalPointForPerMonitorDPI]=0
    [GetDpiForWindow]=1607 [GetDpiForSystem]=1607 [GetSystemMetricsForDpi]=1607
    [AdjustWindowRectExForDpi]=1607 [SystemParametersInfoForDpi]=1607
    [EnableNonClientDpiScaling]=1607 [GetAwarenessFromDpiAwarenessContext]=1607
    [AreDpiAwarenessContextsEqual]=1607 [IsValidDpiAwarenessContext]=1607
    [GetThreadDpiAwarenessContext]=1607 [SetThreadDpiAwarenessContext]=1607
    [GetWindowDpiAwarenessContext]=1607
    [SetProcessDpiAwarenessContext]=1703 [OpenThemeDataForDpi]=1703
    [GetDpiFromDpiAwarenessContext]=1803 [GetSystemDpiForProcess]=1803
    [GetDpiAwarenessContextForProcess]=1803 [SetThreadDpiHostingBehavior]=1803
    [GetThreadDpiHostingBehavior]=1803 [GetWindowDpiHostingBehavior]=1803
)
# Imported names: the lines "<address> <hint> <name>" of the import tables.
imports="$(awk '/^\tDLL Name:/ {in_dll = 1; next} in_dll && NF == 3 && $1 ~ /^[0-9a-f]+$/ {print $3}' \
    "$work/headers.txt" | sort -u)"
floor=0 newest=""
for function in $(grep -E 'Dpi|DPI' <<<"$imports" || true); do
    [ -n "${dpi_release[$function]+set}" ] || fail "imported DPI function $function: its Windows is not known here"
    if [ "${dpi_release[$function]}" -gt "$floor" ]; then
        floor="${dpi_release[$function]}"
        newest="$function"
    fi
done
[ "$floor" -gt 0 ] || fail "hobong.exe imports no DPI function of Windows 10"
tr -d '\r' <"$guide" | grep -qF "Windows 10 (버전 $floor 이상)" ||
    fail "the guide does not say Windows 10 version $floor ($newest)"
pass "hobong.exe imports DPI functions of Windows 10 version $floor ($newest), as the guide says"
