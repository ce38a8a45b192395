# The renderer on the real city, headless (its CPU work against the simulation's)
# and in the window (draw calls, triangles, CPU time); added from here so that
# bench/CMakeLists.txt names it with one line.
if(TARGET bt_desktop)
  add_executable(bt_bench_render ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
  target_link_libraries(bt_bench_render PRIVATE bt_app bt_desktop benchmark::benchmark)
endif()
