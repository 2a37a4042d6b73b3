# Strips the installed hobong.exe of everything but the names of its
# functions: call traces on Windows name their frames from those (see
# app/executable_symbols.cpp), and the debug information and other symbols
# would double the program's size.
#   cmake -D NM=... -D OBJCOPY=... -D EXE=... -P strip_keeping_functions.cmake
execute_process(COMMAND ${NM} --defined-only --format=posix ${EXE}
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
# Lines "name type value [size]"; functions have type T (global) or t (local).
string(REGEX MATCHALL "[^\n ]+ [Tt] " functions "${symbols}")
list(TRANSFORM functions REPLACE " [Tt] $" "")
list(REMOVE_DUPLICATES functions)
string(REPLACE ";" "\n" functions "${functions}")
file(WRITE ${EXE}.functions "${functions}\n")
execute_process(COMMAND ${OBJCOPY} --strip-all --keep-symbols=${EXE}.functions ${EXE}
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${EXE}.functions)
