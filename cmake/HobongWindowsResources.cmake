# hobong_add_windows_resources(TARGET): gives the Windows executable TARGET
# the program's manifest (how Windows runs it: no elevation, DPI awareness,
# UTF-8 code page, long paths, common controls 6), its icon (shown by
# Explorer and in the task bar) and its version information (the file's
# properties), from packaging/windows/hobong.rc.in.
function(hobong_add_windows_resources target)
    set(HOBONG_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/hobong.ico)
    set(HOBONG_WINDOWS_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/hobong.manifest.in
                   ${HOBONG_WINDOWS_MANIFEST} @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/hobong.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${HOBONG_WINDOWS_ICON}
                                                             ${HOBONG_WINDOWS_MANIFEST})
endfunction()

# hobong_require_windows_10(TARGET): the executable's header asks for
# Windows 10 (operating system and subsystem version 10.0), the oldest Windows
# whose DPI functions Qt's Windows plugin imports; an older Windows then
# refuses to start it instead of failing on a missing function.
function(hobong_require_windows_10 target)
    target_link_options(${target} PRIVATE
        -Wl,--major-os-version,10,--minor-os-version,0
        -Wl,--major-subsystem-version,10,--minor-subsystem-version,0)
endfunction()
