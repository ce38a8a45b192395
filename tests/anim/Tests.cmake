# Animation: controllers with parameters and IK goals, clip players.
bt_tests(bt_anim_tests ${CMAKE_CURRENT_LIST_DIR} bt_anim)
