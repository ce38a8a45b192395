# The program: options, the set-up and the scenario runner in process, and the
# exit statuses as a shell sees them (Process.cmake).
bt_tests(bt_app_tests ${CMAKE_CURRENT_LIST_DIR} bt_app)
target_compile_definitions(bt_app_tests PRIVATE BT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/Process.cmake)
