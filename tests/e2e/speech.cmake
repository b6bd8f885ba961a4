# Speech end to end, with a speech service (and a session bus) of each test's own.
foreach(case option toggle flag killed nolibrary longaddress silentbus floodbus paced off)
  cardgames_xvfb(xvfb 1920x1080x24)
  add_test(NAME speech_e2e_${case}
    COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/speech_e2e.sh ${case})
  set_tests_properties(speech_e2e_${case} PROPERTIES
    LABELS e2e
    TIMEOUT 120
    ENVIRONMENT "${E2E_ENV};GAME=$<TARGET_FILE:velmir>;TITLE=Velmir;APP_ID=${velmir_APP_ID}")
endforeach()
# A speech service that never answers, floods, sends one endless line, closes mid-line or is
# stopped: the game keeps its frames and memory and ends on every way out. A sanitizer build
# keeps what is freed aside for a while, which its memory would show as growth: there, the
# quarantine is kept small.
set(faults_env "${E2E_ENV}")
if(CARDGAMES_SANITIZE)
  list(TRANSFORM faults_env REPLACE "^ASAN_OPTIONS=(.*)$" "ASAN_OPTIONS=\\1:quarantine_size_mb=1")
endif()
foreach(case silent flood endless midline stopped)
  cardgames_xvfb(xvfb 1920x1080x24)
  add_test(NAME speech_faults_e2e_${case}
    COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/speech_faults_e2e.sh ${case})
  set_tests_properties(speech_faults_e2e_${case} PROPERTIES
    LABELS e2e
    TIMEOUT 240
    ENVIRONMENT "${faults_env};GAME=$<TARGET_FILE:velmir>")
endforeach()
# A whole game against the computer by ear with the paced test voice, which takes a real voice's
# time for each line: some minutes, in the full run.
cardgames_xvfb(xvfb 1920x1080x24)
add_test(NAME speech_e2e_paced_game
  COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/speech_e2e.sh paced_game)
set_tests_properties(speech_e2e_paced_game PROPERTIES
  LABELS "e2e;long"
  TIMEOUT 1500
  ENVIRONMENT "${E2E_ENV};GAME=$<TARGET_FILE:velmir>;TITLE=Velmir;APP_ID=${velmir_APP_ID}")
