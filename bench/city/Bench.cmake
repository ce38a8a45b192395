# The real city as the game runs it (content registry, scene file, every module):
# idle, with cars driving, played (walking, then driving) and scaled up; added
# from here so that bench/CMakeLists.txt names it with one line.
add_executable(bt_bench_city ${CMAKE_CURRENT_LIST_DIR}/CityBench.cpp
               ${CMAKE_CURRENT_LIST_DIR}/CityPlay.cpp ${CMAKE_CURRENT_LIST_DIR}/CityScale.cpp)
target_link_libraries(bt_bench_city PRIVATE bt_app benchmark::benchmark)
