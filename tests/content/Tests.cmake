# The scene files under content/: the loader's validation on both scenes, and the
# scene contract (content/contract/*.json) checked against them.
find_package(nlohmann_json REQUIRED)
bt_tests(bt_content_tests ${CMAKE_CURRENT_LIST_DIR}
         bt_scenefile bt_content nlohmann_json::nlohmann_json)
target_compile_definitions(bt_content_tests PRIVATE BT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
