# The store's and the platform services' test programs; added from here so that
# tests/CMakeLists.txt names both with one line.
bt_tests(bt_store_tests ${CMAKE_CURRENT_LIST_DIR} bt_store bt_sqlite_store SQLite::SQLite3)
bt_tests(bt_services_tests ${CMAKE_CURRENT_LIST_DIR}/../services bt_services)
target_compile_definitions(bt_store_tests PRIVATE BT_STORE_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
