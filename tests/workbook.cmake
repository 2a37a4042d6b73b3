# Tests of the workbook units.
