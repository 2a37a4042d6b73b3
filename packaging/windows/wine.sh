# Sourced by the checks that run Windows programs under Wine, after
# tests/xvfb.sh (begin_check: $work and fail).
# new_wine_folder DIR: a fresh Wine folder at DIR, exported as WINEPREFIX,
# with Korean fonts for the captions and dialogs and Qt's FreeType engine;
# Wine in the C.UTF-8 locale: a Western Windows (ANSI code page 1252, which
# has no Hangul) that reads the Korean folder names of this system. Its log
# is $work/wineboot.log.
new_wine_folder() {
    export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export LC_ALL=C.UTF-8
    rm -rf "$WINEPREFIX"
    wineboot -i >>"$work/wineboot.log" 2>&1 || fail "wineboot failed"
    # Wine draws captions and dialogs in Tahoma and MS Shell Dlg, which have
    # no Hangul: link them to Noto Sans CJK, as Korean Windows links its own.
    local font
    for font in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI"; do
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v "$font" /t REG_MULTI_SZ /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK KR' /f \
            >>"$work/wineboot.log" 2>&1 || fail "cannot link the fonts"
    done
    # Under Wine, Qt's default (GDI) font engine draws no text in line edits
    # and spin boxes, though labels and lists show theirs; Qt's FreeType
    # engine draws them all. Windows itself keeps the default engine. Wine
    # hands no QT_* variable of this shell to its programs: the setting goes
    # in through the Windows environment of the Wine folder.
    wine_setting 'HKCU\Environment' QT_QPA_PLATFORM REG_SZ 'windows:fontengine=freetype'
}

# wine_setting KEY NAME TYPE VALUE: a registry value of the Wine folder,
# taken by the programs started after it (the Wine folder starts again).
wine_setting() {
    wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >>"$work/wineboot.log" 2>&1 ||
        fail "cannot set $1\\$2"
    wineserver -k 2>/dev/null || true
}

# wine_dpi LOGPIXELS: the screen's dots per inch as Windows' display
# settings set them (96 is 100 %, 120 is 125 %, 144 is 150 %, 192 is 200 %).
wine_dpi() {
    wine_setting 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$1"
}
