# The card pictures each program loads, named here and nowhere else. The art tool draws them
# under these names, art/CMakeLists.txt declares them as its outputs, install.cmake installs
# them, and the games load them by these names through the header made below.

# velmir: picture i (1 to 11) shows face value i - 1.
set(velmir_PICTURES)
foreach(i RANGE 1 11)
  list(APPEND velmir_PICTURES m/${i}.png)
endforeach()
# zinko: the 81 faces in 9 x 9 cells, and the back.
set(zinko_FACES c.png)
set(zinko_BACK d.png)
set(zinko_PICTURES ${zinko_FACES} ${zinko_BACK})

list(LENGTH velmir_PICTURES VELMIR_PICTURE_COUNT)
list(JOIN velmir_PICTURES "\", \"" VELMIR_PICTURE_NAMES)
configure_file(${CMAKE_CURRENT_LIST_DIR}/pictures.h.in
               ${CMAKE_BINARY_DIR}/generated/cardgames/pictures.h @ONLY)
add_library(card_pictures INTERFACE)
target_include_directories(card_pictures INTERFACE ${CMAKE_BINARY_DIR}/generated)
