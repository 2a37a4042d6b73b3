# Tests of the xlsx units.
foreach(unit format values cells faults streaming)
    hobong_test(xlsx_${unit}_test SOURCES xlsx_${unit}_test.cpp)
endforeach()
# Compares the name characters with expat's own.
target_link_libraries(xlsx_streaming_test PRIVATE EXPAT::EXPAT)
# Also reads back a workbook written by libxlsxwriter.
hobong_test(xlsx_workbook_test SOURCES xlsx_workbook_test.cpp LIBS hobong_core PkgConfig::XLSXWRITER)
