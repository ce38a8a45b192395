# The game's sounds, synthesised at start (no sound files in the build).
bt_module(bt_synth ${CMAKE_CURRENT_LIST_DIR} bt_audio bt_core)
