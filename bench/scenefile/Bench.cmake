# Loading a city-sized scene file, and finding objects by name; added from here so
# that bench/CMakeLists.txt names it with one line.
add_executable(bt_bench_scenefile ${CMAKE_CURRENT_LIST_DIR}/SceneFileBench.cpp)
target_link_libraries(bt_bench_scenefile PRIVATE bt_scenefile benchmark::benchmark)
