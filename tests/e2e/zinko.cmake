# zinko end to end: the real program under Xvfb, one independent test a case.
foreach(case window memory speed keys help deals quick_keys ring_stays expose resize signal_int signal_term signal_hup
    nodisplay full_disk)
  cardgames_xvfb(xvfb 1920x1080x24)
  add_test(NAME zinko_e2e_${case}
    COMMAND ${xvfb}
            bash ${CMAKE_CURRENT_SOURCE_DIR}/zinko_e2e.sh ${case})
  set_tests_properties(zinko_e2e_${case} PROPERTIES
    LABELS e2e
    TIMEOUT 120
    ENVIRONMENT "${E2E_ENV};ZINKO=$<TARGET_FILE:zinko>")
endforeach()
# A whole Zinko-Speed game, screenshots every round, on a machine shared with builds.
set_tests_properties(zinko_e2e_keys PROPERTIES TIMEOUT 300)
# The X server stops under the program: the script starts that server itself.
# The Wayland case shows the program in a compositor that runs in such a server.
foreach(screen menu speed memory wayland logout)
  add_test(NAME zinko_e2e_display_lost_${screen}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/zinko_e2e.sh display_lost_${screen})
  set_tests_properties(zinko_e2e_display_lost_${screen} PROPERTIES
    LABELS e2e
    TIMEOUT 120
    ENVIRONMENT "${E2E_ENV};ZINKO=$<TARGET_FILE:zinko>")
endforeach()
# Windows of 0.75 and 2.4 times the game's size: the screen holds the larger.
cardgames_xvfb(xvfb 2560x1920x24)
add_test(NAME zinko_e2e_scaled
  COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/zinko_e2e.sh scaled)
set_tests_properties(zinko_e2e_scaled PROPERTIES
  LABELS e2e
  TIMEOUT 120
  ENVIRONMENT "${E2E_ENV};ZINKO=$<TARGET_FILE:zinko>")
