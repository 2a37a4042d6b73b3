# Tests of the xlsx units.
