# The vehicle and character kits on the demo ground.
bt_tests(bt_kits_tests ${CMAKE_CURRENT_LIST_DIR} bt_vehicle bt_character)
