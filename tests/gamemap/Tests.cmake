# The map of the game's subsystems in game/README.md is made from the code: this
# test fails, with the fresh map to paste, when the two no longer agree.
# It reads the native libraries with binutils' nm.
if(NOT EMSCRIPTEN)
  add_test(NAME game_map
           COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/game_map.py --source ${PROJECT_SOURCE_DIR}/game
                   --libs $<TARGET_FILE_DIR:bt_game_state> --check)
  set_tests_properties(game_map PROPERTIES LABELS docs TIMEOUT 60)
endif()
