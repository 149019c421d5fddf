# Compiles SOURCE with the include folders FOLDERS (separated by "|") and passes
# only when the compiler stops at line 2 because HEADER is not found:
#   cmake -DCOMPILER=c++ -DSOURCE=probe.cpp -DHEADER=run/run_state.h -DFOLDERS=a|b -P compile_probe.cmake
string(REPLACE "|" ";" folders "${FOLDERS}")
set(flags)
foreach(folder IN LISTS folders)
  list(APPEND flags "-I${folder}")
endforeach()
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${SOURCE}
                RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled: ${HEADER} was found")
endif()
# GCC says "HEADER: No such file or directory", clang "'HEADER' file not found".
string(REPLACE "." "\\." header "${HEADER}")
if(NOT error MATCHES ":2:[0-9]+: fatal error: '?${header}'?(: No such file or directory| file not found)")
  message(FATAL_ERROR "${SOURCE} failed, but not for want of ${HEADER} on line 2:\n${error}")
endif()
