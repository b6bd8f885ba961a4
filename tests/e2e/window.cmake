# The games' windows on the desktop: their name and icon, their size and state kept between runs,
# and their frame under Wayland. One independent test a game and case.
add_executable(maximise_window maximise_window.cpp)
target_link_libraries(maximise_window PRIVATE X11)
foreach(game velmir zinko)
  set(env "${E2E_ENV};GAME=${game};PROGRAM=$<TARGET_FILE:${game}>;ICON_DIR=${CMAKE_BINARY_DIR}/icons"
          "MAXIMISE_WINDOW=$<TARGET_FILE:maximise_window>")
  foreach(case identity kept_size damaged maximised no_creep oversize)
    cardgames_xvfb(xvfb 1920x1080x24)
    add_test(NAME window_e2e_${game}_${case}
      COMMAND ${xvfb} bash ${CMAKE_CURRENT_SOURCE_DIR}/window_e2e.sh ${case})
    # The size and state are kept by the platform, the same for both games: the everyday run
    # shows them with zinko, the full run with both.
    set(labels e2e)
    if(game STREQUAL velmir AND NOT case STREQUAL identity)
      set(labels "e2e;long")
    endif()
    set_tests_properties(window_e2e_${game}_${case} PROPERTIES
      LABELS "${labels}" TIMEOUT 300 ENVIRONMENT "${env}")
  endforeach()
  # Under Wayland: the script starts its own X server and a compositor shown in it. A compositor
  # takes long to start: in the full run.
  cardgames_isolated(isolated)
  foreach(case wayland wayland_kept)
    add_test(NAME window_e2e_${game}_${case}
      COMMAND ${isolated} bash ${CMAKE_CURRENT_SOURCE_DIR}/window_e2e.sh ${case})
    set_tests_properties(window_e2e_${game}_${case} PROPERTIES
      LABELS "e2e;long" TIMEOUT 300 ENVIRONMENT "${env}")
  endforeach()
endforeach()
# The ring kept under Wayland while the window goes full screen around a still pointer: the
# platform's, shown with zinko's ring.
add_test(NAME window_e2e_zinko_wayland_ring
  COMMAND ${isolated} bash ${CMAKE_CURRENT_SOURCE_DIR}/window_e2e.sh wayland_ring)
set_tests_properties(window_e2e_zinko_wayland_ring PROPERTIES LABELS "e2e;long" TIMEOUT 300
  ENVIRONMENT "${E2E_ENV};GAME=zinko;PROGRAM=$<TARGET_FILE:zinko>;ICON_DIR=${CMAKE_BINARY_DIR}/icons;MAXIMISE_WINDOW=$<TARGET_FILE:maximise_window>")
