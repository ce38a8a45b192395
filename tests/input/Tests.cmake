# Input: touches, the mouse, keys, axes and the virtual buttons.
bt_tests(bt_input_tests ${CMAKE_CURRENT_LIST_DIR} bt_input)
