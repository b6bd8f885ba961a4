# zinko end to end: the real program under Xvfb, one independent test a case.
foreach(case window memory speed deals expose resize signal_int signal_term signal_hup
    nodisplay)
  add_test(NAME zinko_e2e_${case}
    COMMAND xvfb-run -a -s "-screen 0 1920x1080x24"
            bash ${CMAKE_CURRENT_SOURCE_DIR}/zinko_e2e.sh ${case})
  # One Xvfb at a time: `xvfb-run -a` may pick the same display for two runs started together.
  set_tests_properties(zinko_e2e_${case} PROPERTIES
    LABELS e2e
    TIMEOUT 120
    RESOURCE_LOCK xvfb
    ENVIRONMENT "${E2E_ENV};ZINKO=$<TARGET_FILE:zinko>")
endforeach()
