# Runs COMMAND (a list) and checks that it exits with STATUS and that its output, standard output
# and standard error together, matches the regular expression PATTERN.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _status STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${_status}, expected ${STATUS}\n--- stdout\n${_out}\n--- stderr\n${_err}")
endif()
string(REPLACE "\n" " " _flat "${_out}${_err}")
if(NOT _flat MATCHES "${PATTERN}")
  message(FATAL_ERROR "output does not match \"${PATTERN}\"\n--- stdout\n${_out}\n--- stderr\n${_err}")
endif()
