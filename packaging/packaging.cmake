# The portable package, one archive that runs from whatever writable folder it
# is unpacked into: on Linux a .tar.gz of the packaged program with its desktop
# entry and icon, on Windows a .zip of hobong.exe and the clerk's guide.
if(NOT HOBONG_PACKAGED OR NOT PROJECT_IS_TOP_LEVEL)
    return()
endif()

install(TARGETS hobong RUNTIME DESTINATION .)
if(WIN32)
    # One statically linked hobong.exe: Qt, its Windows plugin, its Korean
    # texts, the seed store and the compiler's runtime are all inside it, so
    # nothing but the guide lies beside it (no DLLs, no qt.conf, no plugin
    # folders).
    if(NOT HOBONG_STATIC)
        message(FATAL_ERROR "The Windows package is one static hobong.exe: "
                            "configure with -DHOBONG_STATIC=ON (scripts/windows does).")
    endif()
    install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" -D NM=${CMAKE_NM}
                      -D OBJCOPY=${CMAKE_OBJCOPY} -D \"EXE=\${CMAKE_INSTALL_PREFIX}/hobong.exe\"
                      -P ${CMAKE_CURRENT_LIST_DIR}/windows/strip_keeping_functions.cmake
                      COMMAND_ERROR_IS_FATAL ANY)")
    # The guide in Korean beside it, with CRLF line ends for Notepad.
    set(guide ${PROJECT_BINARY_DIR}/사용안내.txt)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/guide.txt.in ${guide} @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${guide} DESTINATION .)
    set(CPACK_GENERATOR ZIP)
    set(hobong_package_name "hobong-${PROJECT_VERSION}-win64")
else()
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/hobong.desktop ${CMAKE_CURRENT_LIST_DIR}/icon.png
            DESTINATION .)
    set(CPACK_GENERATOR TGZ)
    set(hobong_package_name "hobong-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}")
endif()

set(CPACK_PACKAGE_NAME hobong)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_FILE_NAME ${hobong_package_name})
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

# Packs the built program, unpacks it into a fresh folder and starts it there.
if(HOBONG_BUILD_TESTS AND NOT WIN32)
    add_test(NAME package_check
        COMMAND ${CMAKE_COMMAND}
            -D CPACK_CONFIG=${PROJECT_BINARY_DIR}/CPackConfig.cmake
            -D PACKAGE_NAME=${hobong_package_name}
            -D SEED=${PROJECT_BINARY_DIR}/hobong_seed/seed_data.db
            -D WORK_DIR=${PROJECT_BINARY_DIR}/package_check
            -P ${CMAKE_CURRENT_LIST_DIR}/check_package.cmake)
    set_tests_properties(package_check PROPERTIES TIMEOUT 600)
endif()
