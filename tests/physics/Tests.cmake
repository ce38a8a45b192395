# The physics and the vehicle and character kits' test programs; added from here
# so that tests/CMakeLists.txt names both with one line.
bt_tests(bt_physics_tests ${CMAKE_CURRENT_LIST_DIR} bt_physics)
bt_tests(bt_kits_tests ${CMAKE_CURRENT_LIST_DIR}/../kits bt_vehicle bt_character)
