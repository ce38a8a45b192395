# Widgets, layout, pointer routing and the draw list, with the touch kit.
bt_tests(bt_ui_tests ${CMAKE_CURRENT_LIST_DIR} bt_ui bt_touch)
