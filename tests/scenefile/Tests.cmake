# The scene-file loader's tests. nlohmann-json serves as a second opinion on what
# is valid JSON.
find_package(nlohmann_json REQUIRED)
bt_tests(bt_scenefile_tests ${CMAKE_CURRENT_LIST_DIR} bt_scenefile nlohmann_json::nlohmann_json)
