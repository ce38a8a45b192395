# Cameras, materials, particles, the extraction of drawing data and the sound
# synthesis: everything of the desktop that needs no window or sound card.
bt_tests(bt_render_tests ${CMAKE_CURRENT_LIST_DIR} bt_render bt_synth)
