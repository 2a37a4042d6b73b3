# Packs the built program with cpack, unpacks the archive into a fresh folder
# and starts the program there, from another working folder: it must find its
# seed inside itself and create its store beside itself.
#   cmake -D CPACK_CONFIG=... -D PACKAGE_NAME=... -D SEED=... -D WORK_DIR=... -P check_package.cmake
set(expected_entries hobong hobong.desktop icon.png)
# The program runs until its window is closed, so it is stopped after a while.
# A slow or busy machine may not have put the store in place by then: each
# further try waits twice as long, up to a bound that only a hang reaches.
set(first_run_seconds 5)
set(last_run_seconds 160)

function(fail what)
    message(FATAL_ERROR "package check: ${what}")
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked ${WORK_DIR}/elsewhere)

execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${CPACK_CONFIG} -B ${WORK_DIR}/out
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    fail("cpack failed:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${WORK_DIR}/out/${PACKAGE_NAME}.tar.gz
    WORKING_DIRECTORY ${WORK_DIR}/unpacked RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    fail("cannot unpack ${PACKAGE_NAME}.tar.gz")
endif()

set(folder ${WORK_DIR}/unpacked/${PACKAGE_NAME})
file(GLOB entries RELATIVE ${folder} LIST_DIRECTORIES true ${folder}/*)
list(SORT entries)
if(NOT entries STREQUAL expected_entries)
    fail("the archive holds [${entries}], not [${expected_entries}]")
endif()

# The store is copied under a temporary name and renamed into place, so once
# pay_data.db exists it is whole.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(run_seconds ${first_run_seconds})
while(NOT EXISTS ${folder}/pay_data.db)
    if(run_seconds GREATER last_run_seconds)
        fail("no store beside the program after ${last_run_seconds} s")
    endif()
    execute_process(COMMAND ${folder}/hobong
        WORKING_DIRECTORY ${WORK_DIR}/elsewhere TIMEOUT ${run_seconds}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    message(STATUS "the unpacked program said:\n${output}")
    if(NOT result MATCHES "timeout")
        fail("the unpacked program ended within ${run_seconds} s (${result})")
    endif()
    math(EXPR run_seconds "${run_seconds} * 2")
endwhile()

if(EXISTS ${WORK_DIR}/elsewhere/pay_data.db)
    fail("the store was created in the working folder, not beside the program")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${folder}/pay_data.db ${SEED}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    fail("no exact copy of the seed store beside the program")
endif()
message(STATUS "package check: ${PACKAGE_NAME}.tar.gz unpacks and runs")
