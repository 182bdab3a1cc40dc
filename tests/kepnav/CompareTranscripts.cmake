# Runs kepnav built for the build host (HOST) and the cross-built one through its emulator (TARGET),
# both lists, with the same ARGS in the same folder, and checks that they end with the same status
# and print the same transcript (line ends aside: a Windows program ends its lines with "\r\n").
foreach(_side HOST TARGET)
  execute_process(COMMAND ${${_side}} ${ARGS} RESULT_VARIABLE _status_${_side}
    OUTPUT_VARIABLE _out_${_side} ERROR_VARIABLE _err_${_side})
  string(REPLACE "\r\n" "\n" _out_${_side} "${_out_${_side}}")
  string(REPLACE "\r\n" "\n" _err_${_side} "${_err_${_side}}")
endforeach()
if(NOT _status_HOST STREQUAL "${_status_TARGET}" OR NOT _out_HOST STREQUAL "${_out_TARGET}"
    OR NOT _err_HOST STREQUAL "${_err_TARGET}")
  message(FATAL_ERROR "the transcripts differ (exit status ${_status_HOST} on the build host, "
    "${_status_TARGET} under the emulator)\n--- build host\n${_out_HOST}${_err_HOST}\n"
    "--- emulated\n${_out_TARGET}${_err_TARGET}")
endif()
if(NOT _status_HOST STREQUAL "0")
  message(FATAL_ERROR "the session failed on both sides (exit status ${_status_HOST})\n"
    "${_out_HOST}${_err_HOST}")
endif()
