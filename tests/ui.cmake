# Tests of the ui units.
