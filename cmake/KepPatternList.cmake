# The one list of the library's patterns, docs/patterns/patterns.json. Each entry names the page of
# docs/patterns/ ("page"), the command header of the sample that the page shows ("header"), the
# library class ("class") and the sample command's class ("sample"); kepnav's pattern guide reads
# the rest of the entry (what the class's transitions run, what it does outside them).
#
#   kep_read_pattern_list(<file> <prefix>)
# sets <prefix>_TEXT (the whole file), <prefix>_COUNT, and for each entry I from 0:
# <prefix>_<I>_PAGE, <prefix>_<I>_HEADER, <prefix>_<I>_CLASS and <prefix>_<I>_SAMPLE. A file that is
# no list, or an entry without one of these texts, stops with the file, the entry and the field.
# Usable in a project and in a script (cmake -P).
function(kep_read_pattern_list file prefix)
  file(READ "${file}" _text)
  string(JSON _count ERROR_VARIABLE _error LENGTH "${_text}")
  string(JSON _type ERROR_VARIABLE _type_error TYPE "${_text}")
  if(_error)
    message(FATAL_ERROR "${file}: expected a JSON list of patterns: ${_error}")
  elseif(NOT _type STREQUAL "ARRAY")
    message(FATAL_ERROR "${file}: expected a JSON list of patterns, found ${_type}")
  endif()
  set(${prefix}_TEXT "${_text}" PARENT_SCOPE)
  set(${prefix}_COUNT ${_count} PARENT_SCOPE)
  if(_count EQUAL 0)
    return()
  endif()
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    foreach(_field page header class sample)
      string(JSON _value ERROR_VARIABLE _error GET "${_text}" ${_i} ${_field})
      string(JSON _type ERROR_VARIABLE _type_error TYPE "${_text}" ${_i} ${_field})
      if(_error OR NOT _type STREQUAL "STRING" OR _value STREQUAL "")
        message(FATAL_ERROR "${file}: pattern ${_i}: expected \"${_field}\" to be a non-empty text")
      endif()
      string(TOUPPER ${_field} _key)
      set(${prefix}_${_i}_${_key} "${_value}" PARENT_SCOPE)
    endforeach()
  endforeach()
endfunction()
