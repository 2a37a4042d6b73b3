# The portable package: the packaged program with its desktop entry and icon,
# one archive that runs from whatever writable folder it is unpacked into
# (CPack: a .tar.gz on Linux, a .zip on Windows).
if(NOT HOBONG_PACKAGED OR NOT PROJECT_IS_TOP_LEVEL)
    return()
endif()

if(WIN32)
    # Beside the program: the DLLs of every library from the vcpkg tree.
    set(hobong_runtime_dependencies RUNTIME_DEPENDENCIES
        PRE_EXCLUDE_REGEXES "api-ms-" "ext-ms-"
        POST_EXCLUDE_REGEXES ".*[Ss]ystem32/.*\\.dll"
        DIRECTORIES "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/bin")
endif()
install(TARGETS hobong ${hobong_runtime_dependencies} RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/hobong.desktop ${CMAKE_CURRENT_LIST_DIR}/icon.png
        DESTINATION .)

if(WIN32)
    # Qt's plugins and its Korean texts beside the program; qt.conf tells Qt
    # to look for them there rather than in the vcpkg tree.
    find_program(HOBONG_WINDEPLOYQT windeployqt
        HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" "${QT6_INSTALL_PREFIX}/tools/Qt6/bin"
        REQUIRED)
    install(CODE "execute_process(COMMAND \"${HOBONG_WINDEPLOYQT}\" --translations ko
                      --no-compiler-runtime \"\${CMAKE_INSTALL_PREFIX}/hobong.exe\"
                      COMMAND_ERROR_IS_FATAL ANY)")
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)
    # The compiler's runtime DLLs (MSVC), so no redistributable is needed.
    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
    include(InstallRequiredSystemLibraries)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR TGZ)
endif()

set(CPACK_PACKAGE_NAME hobong)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "호봉·기본급 조회 프로그램")
set(hobong_package_name "hobong-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}")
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
    set_tests_properties(package_check PROPERTIES TIMEOUT 120)
endif()
