# Draws one picture family twice into fresh directories, checks the files with the tool's own
# check, and fails unless both runs wrote the same files with the same bytes. With an xmllint,
# every SVG file written must also be well-formed XML.
# Arguments: -DART=<tool> -DFAMILY=<name> -DWORK_DIR=<scratch directory> [-DXMLLINT=<xmllint>]

foreach(arg ART FAMILY WORK_DIR)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "${arg} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
foreach(run first second)
  execute_process(COMMAND ${ART} ${FAMILY} ${WORK_DIR}/${run} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "art ${FAMILY} failed on the ${run} run (${status})")
  endif()
  execute_process(COMMAND ${ART} check ${FAMILY} ${WORK_DIR}/${run} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "art check ${FAMILY} rejected the ${run} run's pictures")
  endif()
  file(GLOB_RECURSE files_${run} RELATIVE ${WORK_DIR}/${run} ${WORK_DIR}/${run}/*)
  list(SORT files_${run})
endforeach()

if(NOT files_first STREQUAL files_second)
  message(FATAL_ERROR "the runs wrote different files: '${files_first}' and '${files_second}'")
endif()
list(LENGTH files_first count)
if(count EQUAL 0)
  message(FATAL_ERROR "art ${FAMILY} wrote no files")
endif()
foreach(file IN LISTS files_first)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/first/${file} ${WORK_DIR}/second/${file}
    RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${file} differs between two runs of art ${FAMILY}")
  endif()
  if(XMLLINT AND file MATCHES "\\.svg$")
    execute_process(COMMAND ${XMLLINT} --noout ${WORK_DIR}/first/${file} RESULT_VARIABLE invalid)
    if(NOT invalid EQUAL 0)
      message(FATAL_ERROR "${file} is not well-formed XML")
    endif()
  endif()
endforeach()
message(STATUS "art ${FAMILY}: ${count} files, identical on both runs")
