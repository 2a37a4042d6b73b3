# Benchmarks of the workbook.
