# Scene files (JSON, read by the module's own reader: see JsonReader.h); added
# from here so that engine/CMakeLists.txt names it with one line.
bt_module(bt_scenefile ${CMAKE_CURRENT_LIST_DIR} bt_core)
