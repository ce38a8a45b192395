# Input, widgets, the sound interface, animation state and the touch kit; added
# from here so that engine/CMakeLists.txt names them with one line.
set(_bt_engine ${CMAKE_CURRENT_LIST_DIR}/..)
bt_module(bt_input ${_bt_engine}/input bt_core)
bt_module(bt_ui ${_bt_engine}/ui bt_input bt_core)
bt_module(bt_anim ${_bt_engine}/anim bt_core)
bt_module(bt_touch ${_bt_engine}/kits/touch bt_ui bt_input bt_core)
# Only the folder's own files: engine/audio/synth/ is a library of its own.
file(GLOB _bt_audio_srcs CONFIGURE_DEPENDS ${_bt_engine}/audio/*.cpp)
add_library(bt_audio STATIC ${_bt_audio_srcs})
target_include_directories(bt_audio PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(bt_audio PUBLIC bt_core)
