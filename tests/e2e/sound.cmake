# Sound end to end: velmir's and zinko's real sounds through SDL's disk audio driver (the samples
# as mixed, in a file), a PulseAudio server of the test's own, and no sound server at all.
foreach(case pan mute nosound lazy pulse noserver quiet_sleeps quiet_after_sound)
  cardgames_xvfb(xvfb 1920x1080x24)
  add_test(NAME sound_e2e_${case}
    COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/sound_e2e.sh ${case})
  set_tests_properties(sound_e2e_${case} PROPERTIES
    LABELS e2e
    TIMEOUT 120
    ENVIRONMENT "${E2E_ENV};VELMIR=$<TARGET_FILE:velmir>;ZINKO=$<TARGET_FILE:zinko>;APP_ID=${velmir_APP_ID}")
endforeach()
