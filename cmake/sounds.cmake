# The sounds each program plays, by the names it loads them under (sounds/<name>.wav beside the
# program). The sound tool in art/sounds makes them; a test holds this list and the tool's own
# to each other, and install.cmake installs them.
set(velmir_SOUNDS
  back blocked button focus game_ended game_lost game_won laid scroll trick_equal trick_taken)
set(zinko_SOUNDS
  back focus match mode_start new_round no_match record right taken turned_back turned_up wrong)
foreach(game velmir zinko)
  list(TRANSFORM ${game}_SOUNDS APPEND .wav OUTPUT_VARIABLE ${game}_SOUND_FILES)
  list(TRANSFORM ${game}_SOUND_FILES PREPEND sounds/)
endforeach()
