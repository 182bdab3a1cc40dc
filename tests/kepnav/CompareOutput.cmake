# Runs COMMAND (a list) and checks that it succeeds and prints exactly the content of GOLDEN (line
# ends aside: a Windows program ends its lines with "\r\n").
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
string(REPLACE "\r\n" "\n" _out "${_out}")
if(NOT _status STREQUAL "0")
  message(FATAL_ERROR "exit status ${_status}\n${_err}")
endif()
file(READ "${GOLDEN}" _golden)
if(NOT _out STREQUAL _golden)
  message(FATAL_ERROR "the output differs from ${GOLDEN} (run docs/render-graphs.sh to update the "
    "docs if the change is meant)\n--- now\n${_out}\n--- in the docs\n${_golden}")
endif()
