# Crash-safety tests of the store: a second process that is killed, holds the
# write lock or copies the seed. They drive a helper program (POSIX only: it
# limits file sizes with setrlimit).
if(NOT UNIX)
    message(STATUS "Not built on Windows: the store's crash-safety tests (their helper "
                   "limits file sizes with setrlimit, which Windows lacks)")
    return()
endif()

add_executable(hobong_store_worker store_worker.cpp)
target_link_libraries(hobong_store_worker PRIVATE hobong_test_support hobong_warnings)

add_library(hobong_store_worker_process STATIC store_worker_process.cpp)
target_link_libraries(hobong_store_worker_process PUBLIC hobong_core PRIVATE hobong_warnings)
target_compile_definitions(hobong_store_worker_process
    PRIVATE HOBONG_STORE_WORKER="$<TARGET_FILE:hobong_store_worker>")
add_dependencies(hobong_store_worker_process hobong_store_worker)

foreach(test store_kill_test store_two_process_test seed_interrupt_test store_file_size_test)
    hobong_test(${test} SOURCES ${test}.cpp LIBS hobong_store_worker_process)
endforeach()
