# velmir end to end: the real program under Xvfb, one independent test a case.
foreach(case window play keys fast_keys help escape exit close close_in_game signal_int signal_term signal_hup
    nodisplay expose resize renderers asleep_between_cards)
  cardgames_xvfb(xvfb 1920x1080x24)
  add_test(NAME velmir_e2e_${case}
    COMMAND ${xvfb}
            bash ${CMAKE_CURRENT_SOURCE_DIR}/velmir_e2e.sh ${case})
  set_tests_properties(velmir_e2e_${case} PROPERTIES
    LABELS e2e
    TIMEOUT 300
    ENVIRONMENT "${E2E_ENV};VELMIR=$<TARGET_FILE:velmir>")
endforeach()
# Every renderer full screen, one start each: in the full run (the headless frame tests draw
# through the one renderer a start picks).
set_tests_properties(velmir_e2e_renderers PROPERTIES LABELS "e2e;long")
# Windows of 0.75 and 2.4 times the game's size: the screen holds the larger. In the full run;
# the everyday run scales the window in velmir_e2e_resize (full screen and smaller).
cardgames_xvfb(xvfb 2560x1920x24)
add_test(NAME velmir_e2e_scaled
  COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/velmir_e2e.sh scaled)
set_tests_properties(velmir_e2e_scaled PROPERTIES
  LABELS "e2e;long"
  TIMEOUT 300
  ENVIRONMENT "${E2E_ENV};VELMIR=$<TARGET_FILE:velmir>")
