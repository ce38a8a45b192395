# Physics: bodies, colliders, triggers, contacts, ray casts and wheels.
bt_tests(bt_physics_tests ${CMAKE_CURRENT_LIST_DIR} bt_physics)
