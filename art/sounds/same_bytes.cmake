# Synthesises one game's sounds twice into fresh directories, checks them with the tool's own
# check, and fails unless both runs wrote the same files with the same bytes, one a name the
# build lists for the game.
# Arguments: -DTOOL=<soundgen> -DGAME=<name> -DNAMES=<the build's list> -DWORK_DIR=<scratch>

foreach(arg TOOL GAME NAMES WORK_DIR)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "${arg} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
foreach(run first second)
  execute_process(COMMAND ${TOOL} ${GAME} ${WORK_DIR}/${run} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "soundgen ${GAME} failed on the ${run} run (${status})")
  endif()
  execute_process(COMMAND ${TOOL} check ${GAME} ${WORK_DIR}/${run} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "soundgen check ${GAME} rejected the ${run} run's sounds")
  endif()
  file(GLOB files_${run} RELATIVE ${WORK_DIR}/${run} ${WORK_DIR}/${run}/*)
  list(SORT files_${run})
endforeach()

set(expected ${NAMES})
list(TRANSFORM expected APPEND .wav)
list(SORT expected)
if(NOT files_first STREQUAL expected)
  message(FATAL_ERROR "soundgen ${GAME} wrote '${files_first}', the build lists '${expected}'")
endif()
foreach(file IN LISTS files_first)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/first/${file} ${WORK_DIR}/second/${file}
    RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${file} differs between two runs of soundgen ${GAME}")
  endif()
endforeach()
list(LENGTH files_first count)
message(STATUS "soundgen ${GAME}: ${count} sounds, identical on both runs")
