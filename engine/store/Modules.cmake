# The key-value store and the platform services (adverts, browser); added from here so that
# engine/CMakeLists.txt names both with one line.
bt_module(bt_store ${CMAKE_CURRENT_LIST_DIR} bt_core)
bt_module(bt_services ${CMAKE_CURRENT_LIST_DIR}/../services bt_input bt_core)
