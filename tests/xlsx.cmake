# Tests of the xlsx units.
foreach(unit format values cells faults xml)
    hobong_test(xlsx_${unit}_test SOURCES xlsx_${unit}_test.cpp)
endforeach()
# Also reads back a workbook written by libxlsxwriter.
hobong_test(xlsx_workbook_test SOURCES xlsx_workbook_test.cpp LIBS hobong_core PkgConfig::XLSXWRITER)
