# Tests of the ui units: the small widgets on their own, the display rules,
# the window and its areas over a real store, and (not on Windows) the
# packaged program in a real X display.
find_package(Qt6 REQUIRED COMPONENTS Test)

# The widgets of the toolkit's gaps, linked without the window's library.
hobong_test(widgets_test WIDGETS SOURCES widgets_test.cpp LIBS hobong_widgets Qt6::Test)

hobong_test(ui_units_test WIDGETS
    SOURCES ui_display_test.cpp ui_guard_test.cpp ui_startup_test.cpp
    LIBS hobong_ui Qt6::Test)

hobong_test(ui_window_test WIDGETS
    SOURCES ui_app_test.cpp ui_salary_table_test.cpp ui_query_test.cpp ui_employee_test.cpp
    LIBS hobong_ui Qt6::Test)

# The file dialogs as the program opens them, cancelled: no settings left.
hobong_test(ui_dialogs_test WIDGETS SOURCES ui_dialogs_test.cpp LIBS hobong_ui)

if(WIN32)
    message(STATUS "Not built on Windows: the tests of the packaged program in an X display")
    return()
endif()
find_package(X11 REQUIRED)

# The program as it is shipped: carries the seed store, runs beside its files.
add_executable(hobong_packaged ${PROJECT_SOURCE_DIR}/main.cpp)
target_link_libraries(hobong_packaged PRIVATE hobong_ui hobong_warnings)
hobong_embed_seed(hobong_packaged)

# Asks a window to close the way a window manager's close button does.
add_executable(x11_close_window x11_close_window.c)
target_link_libraries(x11_close_window PRIVATE X11::X11 hobong_warnings)
# Finds a shown window by its title in both title properties.
add_executable(x11_find_window x11_find_window.c)
target_link_libraries(x11_find_window PRIVATE X11::X11 hobong_warnings)

add_test(NAME ui_real_window
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_test.sh $<TARGET_FILE:hobong_packaged>
            $<TARGET_FILE:x11_close_window> $<TARGET_FILE:x11_find_window>
            ${CMAKE_CURRENT_BINARY_DIR}/hobong_packaged_seed/seed_data.db)
set_tests_properties(ui_real_window PROPERTIES TIMEOUT 600)
hobong_skips_by_message(ui_real_window)

# The program as a screen reader reads it over the accessibility bus.
add_test(NAME ui_screen_reader
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/atspi_test.sh $<TARGET_FILE:hobong_packaged>
            ${CMAKE_CURRENT_BINARY_DIR}/hobong_packaged_seed/seed_data.db)
set_tests_properties(ui_screen_reader PROPERTIES TIMEOUT 300)
hobong_skips_by_message(ui_screen_reader)

# The tests where fonts decide the outcome again, on a real X display.
foreach(program widgets_test ui_window_test)
    add_test(NAME ${program}_x11
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ui_x11_test.sh $<TARGET_FILE:${program}>
                "RecordList.*:*RecordListLongText*:ChoiceBox.LooksLike*:AppLayoutTest.*:*NaturalWindowHeight*:*HintLine*")
    set_tests_properties(${program}_x11 PROPERTIES TIMEOUT 120)
    hobong_skips_by_message(${program}_x11)
endforeach()
