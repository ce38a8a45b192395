# The program: options, the set-up and the scenario runner in process, and the
# exit statuses as a shell sees them (Process.cmake).
bt_tests(bt_app_tests ${CMAKE_CURRENT_LIST_DIR} bt_app)
include(${CMAKE_CURRENT_LIST_DIR}/Process.cmake)
