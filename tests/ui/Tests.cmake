# Test programs of input, widgets (with the touch kit), sound and animation;
# added from here so that tests/CMakeLists.txt names them with one line.
set(_bt_tests ${CMAKE_CURRENT_LIST_DIR}/..)
bt_tests(bt_input_tests ${_bt_tests}/input bt_input)
bt_tests(bt_ui_tests ${_bt_tests}/ui bt_ui bt_touch)
bt_tests(bt_audio_tests ${_bt_tests}/audio bt_audio)
bt_tests(bt_anim_tests ${_bt_tests}/anim bt_anim)
