# Installation: each program with its pictures in lib/games/<game>/, a command games/<game>
# (a relative link to the program, or zinko's launcher), desktop entries, AppStream metainfo,
# icons and man pages.
include(GNUInstallDirs)

set(CARDGAMES_GAMES_LIBDIR "lib/games" CACHE STRING "Where the programs live with their pictures, under the prefix")
set(CARDGAMES_GAMES_BINDIR "games" CACHE STRING "Where the links to the programs go, under the prefix")
# A system-wide install (a distribution's package) starts zinko through a launcher that keeps
# each player's record in a folder of their own; an install into a folder the player owns keeps
# the record beside the program.
option(CARDGAMES_PLAYER_RECORDS "Install zinko's launcher that keeps a record for each player" OFF)
# Where a packager publishes the pictures of docs/screenshots, an https address (software centres
# flag plain http); without one the metainfo lists no screenshots, so a software centre never
# shows a picture it cannot fetch.
set(CARDGAMES_SCREENSHOT_URL ""
    CACHE STRING "Address of the published screenshots named in the AppStream metainfo")
if(CARDGAMES_SCREENSHOT_URL AND NOT CARDGAMES_SCREENSHOT_URL MATCHES "^https://[^/ ]+")
  message(FATAL_ERROR "CARDGAMES_SCREENSHOT_URL must be an https address, not '${CARDGAMES_SCREENSHOT_URL}'")
endif()
string(REGEX REPLACE "/+$" "" screenshot_url "${CARDGAMES_SCREENSHOT_URL}")

# Each game's screenshots for software centres: file in docs/screenshots, then its caption; the
# first is the default one.
set(velmir_SCREENSHOTS "velmir-game.png" "A game in progress" "velmir-start.png" "The start screen")
set(zinko_SCREENSHOTS "zinko-memory.png" "The memory grid" "zinko-speed.png" "A speed round")

# screenshot_block(GAME OUT): the metainfo's <screenshots> element, or nothing without an address.
function(screenshot_block game out)
  set(block "")
  if(screenshot_url)
    set(items ${${game}_SCREENSHOTS})
    set(kind " type=\"default\"")
    string(APPEND block "  <screenshots>\n")
    while(items)
      list(POP_FRONT items file caption)
      string(APPEND block "    <screenshot${kind}>\n"
                          "      <caption>${caption}</caption>\n"
                          "      <image>${screenshot_url}/${file}</image>\n"
                          "    </screenshot>\n")
      set(kind "")
    endwhile()
    string(APPEND block "  </screenshots>\n")
  endif()
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

foreach(game velmir zinko)
  # A build that leaves the games out (CARDGAMES_SKIP) installs neither.
  if(NOT TARGET ${game})
    continue()
  endif()
  set(APP_ID ${${game}_APP_ID})
  set(home ${CARDGAMES_GAMES_LIBDIR}/${game})
  install(TARGETS ${game} RUNTIME DESTINATION ${home})
  # The pictures, by the names cmake/pictures.cmake gives them.
  foreach(picture IN LISTS ${game}_PICTURES)
    get_filename_component(sub ${picture} DIRECTORY)
    install(FILES ${CMAKE_BINARY_DIR}/${game}/${picture} DESTINATION ${home}/${sub})
  endforeach()
  list(TRANSFORM ${game}_SOUND_FILES PREPEND ${CMAKE_BINARY_DIR}/${game}/ OUTPUT_VARIABLE sound_files)
  install(FILES ${sound_files} DESTINATION ${home}/sounds)

  # The command is a relative link, so the installed tree can move as a whole; or zinko's
  # launcher, which knows where the program lies.
  file(RELATIVE_PATH target_from_link /${CARDGAMES_GAMES_BINDIR} /${home}/${game})
  if(game STREQUAL "zinko" AND CARDGAMES_PLAYER_RECORDS)
    set(make_command "
      set(ZINKO_INSTALLED_DIR \"\${CMAKE_INSTALL_PREFIX}/${home}\")
      configure_file(\"${PROJECT_SOURCE_DIR}/data/zinko-launcher.in\" \"\${link_dir}/${game}\" @ONLY
                     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                      WORLD_READ WORLD_EXECUTE)
      message(STATUS \"Installing: \${link_dir}/${game} (launcher)\")")
  else()
    set(make_command "
      file(CREATE_LINK \"${target_from_link}\" \"\${link_dir}/${game}\" SYMBOLIC)
      message(STATUS \"Installing: \${link_dir}/${game} -> ${target_from_link}\")")
  endif()
  install(CODE "
    set(link_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CARDGAMES_GAMES_BINDIR}\")
    file(MAKE_DIRECTORY \"\${link_dir}\")
    file(REMOVE \"\${link_dir}/${game}\")
    ${make_command}
    # The desktop entry starts the game through its command, wherever the prefix is.
    set(GAME_PATH \"\${CMAKE_INSTALL_PREFIX}/${CARDGAMES_GAMES_BINDIR}/${game}\")
    set(APP_ID ${APP_ID})
    set(apps \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    configure_file(\"${PROJECT_SOURCE_DIR}/data/${game}.desktop.in\" \"\${apps}/${APP_ID}.desktop\" @ONLY)
    message(STATUS \"Installing: \${apps}/${APP_ID}.desktop\")
  ")

  screenshot_block(${game} SCREENSHOTS)
  configure_file(data/${game}.metainfo.xml.in ${CMAKE_BINARY_DIR}/data/${APP_ID}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/data/${APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  configure_file(data/${game}.6 ${CMAKE_BINARY_DIR}/data/${game}.6 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/data/${game}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

  # Icons drawn by the art tool.
  foreach(size 48 128 256)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${game}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${APP_ID}.png)
  endforeach()
  install(FILES ${CMAKE_BINARY_DIR}/icons/${game}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${APP_ID}.svg)
endforeach()
