# Sound: sources, the listener and its pause, what played.
bt_tests(bt_audio_tests ${CMAKE_CURRENT_LIST_DIR} bt_audio)
