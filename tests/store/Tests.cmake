# The key-value store, in memory and on its SQLite file.
bt_tests(bt_store_tests ${CMAKE_CURRENT_LIST_DIR} bt_store bt_sqlite_store SQLite::SQLite3)
target_compile_definitions(bt_store_tests PRIVATE BT_STORE_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
