# The shared library defines exactly the functions of its documented
# interface, listed in EXPECTED (sorted). The list is written out apart from
# sdk/zalAlarmHost.def, so that an edit of the export table shows here.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \n]+\n" names "${symbols}")
set(found "")
foreach(line ${names})
  string(STRIP "${line}" name)
  list(APPEND found ${name})
endforeach()
list(SORT found)
file(STRINGS ${EXPECTED} expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exports: ${found}\nexpected: ${expected}")
endif()
