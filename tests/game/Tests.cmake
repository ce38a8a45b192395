# The game's test programs. The shared members' initial values need a process of
# their own that no game code has written to yet.
bt_tests(bt_game_state_members_tests ${CMAKE_CURRENT_LIST_DIR}/state bt_game bt_content)
