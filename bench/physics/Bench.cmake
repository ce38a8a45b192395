# The physics step (adapter against Bullet in one run); added from here so that
# bench/CMakeLists.txt names it with one line.
add_executable(bt_bench_physics ${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp)
target_link_libraries(bt_bench_physics PRIVATE bt_physics bt_vehicle benchmark::benchmark)
