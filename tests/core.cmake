# Tests of the core units: pay-step rules, text rules, paths and the store.
hobong_test(calc_test SOURCES calc_test.cpp)
hobong_test(text_test SOURCES text_test.cpp)
hobong_test(db_schema_test SOURCES db_schema_test.cpp)
hobong_test(db_ops_test SOURCES db_ops_test.cpp)
hobong_test(db_space_test SOURCES db_space_test.cpp)
hobong_test(db_seed_test SOURCES db_seed_test.cpp)
target_compile_definitions(db_seed_test PRIVATE
    HOBONG_MAKE_SEED="$<TARGET_FILE:make_seed>"
    HOBONG_SEED_SQL="${PROJECT_SOURCE_DIR}/resources/seed.sql")
add_dependencies(db_seed_test make_seed)
hobong_test(store_error_test SOURCES store_error_test.cpp)

# The same paths in a development and in a packaged program.
hobong_test(paths_test SOURCES paths_test.cpp)
target_compile_definitions(paths_test PRIVATE
    HOBONG_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HOBONG_TEST_BINARY_DIR="$<TARGET_FILE_DIR:paths_test>")
hobong_test(packaged_test SOURCES packaged_test.cpp)
hobong_embed_seed(packaged_test)
target_compile_definitions(packaged_test PRIVATE
    HOBONG_TEST_BINARY_DIR="$<TARGET_FILE_DIR:packaged_test>")

# The symbol reader that names the frames of call traces on Windows.
if(WIN32)
    hobong_test(executable_symbols_test SOURCES executable_symbols_test.cpp)
endif()
