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
# stopped: the game keeps its frames and memory and ends on every way out.
foreach(case silent flood endless midline stopped)
  cardgames_xvfb(xvfb 1920x1080x24)
  add_test(NAME speech_faults_e2e_${case}
    COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/speech_faults_e2e.sh ${case})
  set_tests_properties(speech_faults_e2e_${case} PROPERTIES
    LABELS e2e
    TIMEOUT 240
    ENVIRONMENT "${E2E_ENV};GAME=$<TARGET_FILE:velmir>")
endforeach()
