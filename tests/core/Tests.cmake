# The core's test program: objects, components and their steps, copies,
# removal, time, maths, the registry, layers and random numbers.
bt_tests(bt_core_tests ${CMAKE_CURRENT_LIST_DIR} bt_core bt_physics)
