# hobong_add_windows_resources(TARGET): gives the Windows executable TARGET
# the program's icon (shown by Explorer and in the task bar) and its version
# information (the file's properties), from packaging/windows/hobong.rc.in.
function(hobong_add_windows_resources target)
    set(HOBONG_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/hobong.ico)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/hobong.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${HOBONG_WINDOWS_ICON})
endfunction()
