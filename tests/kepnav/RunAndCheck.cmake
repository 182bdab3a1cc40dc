# Runs COMMAND (a list), with the file INPUT as its standard input when given, and checks that it
# exits with STATUS and that its output, standard output and standard error together, matches the
# regular expression PATTERN (when given); a PATTERN of the form "file:PATH" checks instead that
# the command wrote that file.
if(PATTERN MATCHES "^file:(.*)")
  set(_file "${CMAKE_MATCH_1}")
  file(REMOVE "${_file}")  # so that a file of an earlier run cannot pass for this one's
endif()
set(_input)
if(INPUT)
  set(_input INPUT_FILE ${INPUT})
endif()
execute_process(COMMAND ${COMMAND} ${_input} RESULT_VARIABLE _status OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _status STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status ${_status}, expected ${STATUS}\n--- stdout\n${_out}\n--- stderr\n${_err}")
endif()
if(_file)
  if(NOT EXISTS "${_file}")
    message(FATAL_ERROR "no file ${_file}\n--- stdout\n${_out}\n--- stderr\n${_err}")
  endif()
  return()
endif()
string(REPLACE "\n" " " _flat "${_out}${_err}")
if(NOT _flat MATCHES "${PATTERN}")
  message(FATAL_ERROR "output does not match \"${PATTERN}\"\n--- stdout\n${_out}\n--- stderr\n${_err}")
endif()
