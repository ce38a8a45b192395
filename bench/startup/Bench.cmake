# Start-up and memory of the game program itself: it is spawned again and again
# (headless and, with a display, in the window) beside /bin/true as the baseline;
# added from here so that bench/CMakeLists.txt names it with one line.
add_executable(bt_bench_startup ${CMAKE_CURRENT_LIST_DIR}/StartupBench.cpp)
target_link_libraries(bt_bench_startup PRIVATE benchmark::benchmark)
target_compile_definitions(bt_bench_startup PRIVATE BT_GAME_PROGRAM="$<TARGET_FILE:blocktown>")
add_dependencies(bt_bench_startup blocktown)
