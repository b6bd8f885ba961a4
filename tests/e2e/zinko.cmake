# zinko end to end: the real program under Xvfb, one independent test a case.
foreach(case window memory speed keys help deals asleep points_asleep points_asleep_late points_asleep_after_help
    quick_keys ring_stays expose resize signal_int signal_term signal_hup
    nodisplay full_disk)
  cardgames_xvfb(xvfb 1920x1080x24)
  add_test(NAME zinko_e2e_${case}
    COMMAND ${xvfb}
            bash ${CMAKE_CURRENT_SOURCE_DIR}/zinko_e2e.sh ${case})
  set_tests_properties(zinko_e2e_${case} PROPERTIES
    LABELS e2e
    TIMEOUT 300
    ENVIRONMENT "${E2E_ENV};ZINKO=$<TARGET_FILE:zinko>")
endforeach()
# A whole Zinko-Speed game, screenshots every round, on a machine shared with builds: in the
# full run (the headless keyboard tests play whole games by keys in the everyday one).
set_tests_properties(zinko_e2e_keys PROPERTIES LABELS "e2e;long")
# The X server stops under the program: the script starts that server itself.
# The Wayland case shows the program in a compositor that runs in such a server.
cardgames_isolated(isolated)
foreach(screen menu speed memory wayland logout)
  add_test(NAME zinko_e2e_display_lost_${screen}
    COMMAND ${isolated} bash ${CMAKE_CURRENT_SOURCE_DIR}/zinko_e2e.sh display_lost_${screen})
  set_tests_properties(zinko_e2e_display_lost_${screen} PROPERTIES
    LABELS e2e
    TIMEOUT 300
    ENVIRONMENT "${E2E_ENV};ZINKO=$<TARGET_FILE:zinko>")
endforeach()
# The compositor takes long to start: in the full run.
set_tests_properties(zinko_e2e_display_lost_wayland PROPERTIES LABELS "e2e;long")
# Each of these plays a whole Zinko-Speed game first. The everyday run keeps one signal and one
# lost display (in a mode); the other signals and screens take the same way out, and the headless
# tests stop the program with every signal on every screen.
set_tests_properties(zinko_e2e_signal_int zinko_e2e_signal_hup zinko_e2e_display_lost_menu
  zinko_e2e_display_lost_memory PROPERTIES LABELS "e2e;long")
# Windows of 0.75 and 2.4 times the game's size: the screen holds the larger. In the full run;
# the everyday run scales the window in zinko_e2e_resize (full screen and smaller).
cardgames_xvfb(xvfb 2560x1920x24)
add_test(NAME zinko_e2e_scaled
  COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/zinko_e2e.sh scaled)
set_tests_properties(zinko_e2e_scaled PROPERTIES
  LABELS "e2e;long"
  TIMEOUT 300
  ENVIRONMENT "${E2E_ENV};ZINKO=$<TARGET_FILE:zinko>")
# zinko by ear, with a speech service of the test's own.
foreach(case speed_clock memory_enter)
  cardgames_xvfb(xvfb 1920x1080x24)
  add_test(NAME zinko_ear_e2e_${case}
    COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/zinko_ear_e2e.sh ${case})
  set_tests_properties(zinko_ear_e2e_${case} PROPERTIES
    LABELS e2e
    TIMEOUT 120
    ENVIRONMENT "${E2E_ENV};ZINKO=$<TARGET_FILE:zinko>")
endforeach()
# A whole Zinko-Speed game by ear with the paced test voice, which takes a real voice's time for
# each line: about three minutes, in the full run.
cardgames_xvfb(xvfb 1920x1080x24)
add_test(NAME zinko_ear_e2e_speed_by_ear
  COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/zinko_ear_e2e.sh speed_by_ear)
set_tests_properties(zinko_ear_e2e_speed_by_ear PROPERTIES
  LABELS "e2e;long"
  TIMEOUT 600
  ENVIRONMENT "${E2E_ENV};ZINKO=$<TARGET_FILE:zinko>")
