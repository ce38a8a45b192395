# Rendering-facing components and the scene → drawing data extraction; no GL here,
# so headless builds and tests use it too.
bt_module(bt_render ${CMAKE_CURRENT_LIST_DIR} bt_core)
