# The shared library defines exactly the eleven functions of its interface.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \n]+\n" names "${symbols}")
set(found "")
foreach(line ${names})
  string(STRIP "${line}" name)
  list(APPEND found ${name})
endforeach()
list(SORT found)
set(expected qmrCreate qmrDestory qmrHello zalAlarmHostGetPara zalAlarmHostSetPara
  zalAlarmRcvDisable zalAlarmRcvEnable zalAlarmRcvInfoGet zalAlarmRcvInfoGetEx zalSdkDeInit zalSdkInit)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exports: ${found}\nexpected: ${expected}")
endif()
