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
    set_tests_properties(window_e2e_${game}_${case} PROPERTIES
      LABELS e2e TIMEOUT 120 ENVIRONMENT "${env}")
  endforeach()
  # Under Wayland: the script starts its own X server and a compositor shown in it.
  foreach(case wayland wayland_kept)
    add_test(NAME window_e2e_${game}_${case}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window_e2e.sh ${case})
    set_tests_properties(window_e2e_${game}_${case} PROPERTIES
      LABELS e2e TIMEOUT 300 ENVIRONMENT "${env}")
  endforeach()
endforeach()
