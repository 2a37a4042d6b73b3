# Benchmarks of the workbook reader. bench_read_table compares read_table with
# only inflating the sheet; bench_read_table_mem measures one read's peak
# memory in a process of its own (see its usage).
add_library(hobong_bench_table_workbook STATIC table_workbook.cpp)
target_link_libraries(hobong_bench_table_workbook
    PUBLIC hobong_core PkgConfig::LIBZIP
    PRIVATE hobong_test_support PkgConfig::XLSXWRITER EXPAT::EXPAT hobong_warnings)

# The hostile workbooks of the reader's hardening.
add_library(hobong_bench_hostile_workbooks STATIC read_table_hostile.cpp)
target_link_libraries(hobong_bench_hostile_workbooks
    PUBLIC hobong_core PRIVATE hobong_test_support hobong_warnings)

add_executable(bench_read_table read_table_bench.cpp)
target_link_libraries(bench_read_table
    PRIVATE hobong_bench_table_workbook hobong_bench_hostile_workbooks benchmark::benchmark
            hobong_warnings)

add_executable(bench_read_table_mem read_table_mem.cpp)
target_link_libraries(bench_read_table_mem PRIVATE hobong_bench_table_workbook hobong_warnings)

# The hostile workbooks, each uploaded in a process of its own (see its usage).
add_executable(bench_read_table_hostile read_table_hostile_bench.cpp)
target_link_libraries(bench_read_table_hostile PRIVATE hobong_bench_hostile_workbooks hobong_warnings)
