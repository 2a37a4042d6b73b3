# Benchmarks of the store and the window: the two queries over growing
# stores, the upload of a large workbook, the store's check when it opens and
# the space it gives back, and the program's start-up.

# A store filled through Database (bench_store) and, for the window, the
# window over such a store with the tests' scripted dialogs and a Google
# Benchmark main inside a QApplication (bench_support).
add_library(hobong_bench_store STATIC bench_store.cpp)
target_link_libraries(hobong_bench_store PUBLIC hobong_core PRIVATE hobong_warnings)

add_library(hobong_bench_support STATIC bench_support.cpp)
target_link_libraries(hobong_bench_support
    PUBLIC hobong_widget_test_support benchmark::benchmark
    PRIVATE hobong_bench_store hobong_warnings)

add_executable(bench_query query_bench.cpp)
target_link_libraries(bench_query
    PRIVATE hobong_bench_support hobong_bench_store hobong_warnings)

add_executable(bench_upload upload_bench.cpp)
target_link_libraries(bench_upload
    PRIVATE hobong_bench_support hobong_bench_table_workbook hobong_warnings)

add_executable(bench_store_space store_space_bench.cpp)
target_link_libraries(bench_store_space
    PRIVATE hobong_bench_store benchmark::benchmark_main hobong_warnings)

# Single bits flipped in a store: which damage the check at opening finds.
add_executable(bench_store_damage store_damage.cpp)
target_link_libraries(bench_store_damage PRIVATE hobong_bench_store hobong_warnings)

add_executable(make_bench_store make_bench_store.cpp)
target_link_libraries(make_bench_store PRIVATE hobong_bench_store hobong_warnings)

# Start-up of the packaged program under its own X server, paired with a bare
# Qt window; needs the test build's packaged program and close helper:
#   cmake --build DIR --target bench_startup
if(TARGET hobong_packaged AND TARGET x11_close_window)
    find_package(X11 REQUIRED)
    add_executable(startup_probe startup_probe.c)
    target_link_libraries(startup_probe PRIVATE X11::X11 hobong_warnings)

    add_executable(bare_window bare_window.cpp)
    target_link_libraries(bare_window PRIVATE Qt6::Widgets hobong_warnings)

    add_custom_target(bench_startup
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/startup.sh $<TARGET_FILE:hobong_packaged>
                $<TARGET_FILE:bare_window> $<TARGET_FILE:x11_close_window>
                $<TARGET_FILE:startup_probe> $<TARGET_FILE:make_bench_store>
        USES_TERMINAL VERBATIM)
    add_dependencies(bench_startup hobong_packaged bare_window x11_close_window startup_probe
                     make_bench_store)
endif()
