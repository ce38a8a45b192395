add_executable(bt_bench_core ${CMAKE_CURRENT_LIST_DIR}/CoreBench.cpp)
target_link_libraries(bt_bench_core PRIVATE benchmark::benchmark bt_core)
