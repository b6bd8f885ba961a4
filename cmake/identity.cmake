# Each game's one name to the desktop: the id of its desktop entry, metainfo and icons, which is
# also its window's class and app id and the folder its window's state is kept in.
set(velmir_APP_ID org.cardgames.velmir)
set(zinko_APP_ID org.cardgames.zinko)

# cardgames_identity(GAME): gives GAME's program its id and its icon (the one the art tool draws
# at 128 pixels), built in as the header <GAME>_identity.h, so the window needs no file to show it.
function(cardgames_identity game)
  set(icon ${CMAKE_BINARY_DIR}/icons/${game}-128.png)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/${game}_identity.h)
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} -DAPP_ID=${${game}_APP_ID} -DICON=${icon} -DOUTPUT=${header}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_identity.cmake
    DEPENDS ${icon} ${PROJECT_SOURCE_DIR}/cmake/embed_identity.cmake
    COMMENT "Building the ${game} icon into the program"
    VERBATIM)
  target_sources(${game} PRIVATE ${header})
  add_dependencies(${game} ${game}_icons)
  target_include_directories(${game} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
