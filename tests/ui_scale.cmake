# The window at several display scales and on small screens (ui_scale_test:
# Qt only, no X11, so that it runs on Windows too). ctest runs it at 100 %,
# 125 %, 150 % and 200 % in Fusion and in the Windows style, on an offscreen
# screen that holds the window at each; then on small screens, given in
# device pixels less a task bar: 1366x768 at 125 % and 1920x1080 at 150 %
# (each less 40 pixels), 1280x720 at 100 % (less 40), and the 1280x1024
# screen of the Wine checks at 200 %, smaller than the minimum both ways.
if(WIN32)
    # Wine hands no QT_* variable of ctest's to a Windows program, so neither
    # the scale nor the screen can be given from here: scripts/windows runs
    # ui_scale_test on Wine's own windows at each LogPixels and screen size
    # (packaging/windows/scale_test.sh).
    hobong_test(ui_scale_test WIDGETS UNLISTED SOURCES ui_scale_test.cpp LIBS hobong_ui Qt6::Test)
    return()
endif()
hobong_test(ui_scale_test WIDGETS SOURCES ui_scale_test.cpp LIBS hobong_ui Qt6::Test)

# hobong_screen_config(NAME WIDTH HEIGHT): an offscreen platform of one
# screen of that size; sets NAME to the QT_QPA_PLATFORM value that uses it.
function(hobong_screen_config name width height)
    set(file "${CMAKE_CURRENT_BINARY_DIR}/screens/${width}x${height}.json")
    file(WRITE "${file}" "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                         "\"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96}]}\n")
    set(${name} "offscreen:configfile=${file}" PARENT_SCOPE)
endfunction()

# add_scale_test(NAME PLATFORM SCALE STYLE): the whole program in one ctest entry.
function(add_scale_test name platform scale style)
    add_test(NAME ui_scale_test.${name} COMMAND ui_scale_test)
    set_tests_properties(ui_scale_test.${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=${platform};QT_SCALE_FACTOR=${scale};QT_STYLE_OVERRIDE=${style}")
endfunction()

hobong_screen_config(large_screen 2400 1800)
foreach(style fusion windows)
    foreach(scale 1 1.25 1.5 2)
        add_scale_test(${style}@${scale} "${large_screen}" ${scale} ${style})
    endforeach()
endforeach()

hobong_screen_config(laptop_screen 1366 728)
hobong_screen_config(full_hd_screen 1920 1040)
hobong_screen_config(hd_screen 1280 680)
add_scale_test(1366x768@1.25 "${laptop_screen}" 1.25 windows)
add_scale_test(1920x1080@1.5 "${full_hd_screen}" 1.5 windows)
add_scale_test(1280x720@1 "${hd_screen}" 1 windows)
hobong_screen_config(wine_screen 1280 1024)
add_scale_test(1280x1024@2 "${wine_screen}" 2 windows)
