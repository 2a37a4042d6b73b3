# The store's read statements, kept for the life of the connection.
hobong_test(db_statements_test SOURCES db_statements_test.cpp store_fixtures.cpp)
