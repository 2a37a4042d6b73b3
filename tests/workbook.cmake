# Tests of the salary-table workbook: the parsers, the template and the reader.
hobong_test(salary_table_test
    SOURCES salary_table_parse_test.cpp salary_table_template_test.cpp
            salary_table_read_test.cpp)
target_compile_definitions(salary_table_test PRIVATE
    HOBONG_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
# Saving the template whole or not at all, and what each failure says.
hobong_test(template_save_test SOURCES template_save_test.cpp)
