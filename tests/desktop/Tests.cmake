# The window tests: a real window and OpenGL under Xvfb (each case in its own
# process, one at a time, each with its own X server from xvfb-run), plus the
# advert, browser and pause tests of the desktop devices. Skipped (each case says
# why) where no display can be had.
if(TARGET bt_desktop)
  file(GLOB _bt_desktop_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
  add_executable(bt_desktop_tests ${_bt_desktop_test_srcs})
  # The whole game too (tests/game's fixture), for the controller in the city.
  target_link_libraries(bt_desktop_tests PRIVATE bt_desktop bt_game_fixture GTest::gtest
                        GTest::gtest_main GTest::gmock)
  # The game program itself, for the script played in the window.
  target_compile_definitions(bt_desktop_tests PRIVATE BT_GAME_PROGRAM="$<TARGET_FILE:blocktown>")
  add_dependencies(bt_desktop_tests blocktown)
  find_program(BT_XVFB_RUN xvfb-run)
  if(BT_XVFB_RUN)
    set_target_properties(bt_desktop_tests PROPERTIES
      CROSSCOMPILING_EMULATOR "${BT_XVFB_RUN};-a;-s;-screen 0 1280x720x24")
  else()
    message(STATUS "xvfb-run not found: the window tests skip unless a display is set")
  endif()
  # The GL driver and D-Bus (through SDL) keep a few allocations to the end of
  # the process; under the leak checker the window cases would fail on them, so
  # those cases run with leak detection off (the rest of the sanitizers stay on).
  gtest_discover_tests(bt_desktop_tests DISCOVERY_TIMEOUT 120 TEST_FILTER "Window*"
                       PROPERTIES TIMEOUT 120 RESOURCE_LOCK bt_xvfb LABELS window
                                  ENVIRONMENT "LSAN_OPTIONS=detect_leaks=0")
  gtest_discover_tests(bt_desktop_tests DISCOVERY_TIMEOUT 120 TEST_FILTER "-Window*"
                       PROPERTIES TIMEOUT 120 RESOURCE_LOCK bt_xvfb)

  # A street scene built in code, to look at the renderer (not a test).
  add_executable(bt_desktop_demo ${CMAKE_CURRENT_LIST_DIR}/tool/DesktopDemo.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/DemoScene.cpp)
  target_link_libraries(bt_desktop_demo PRIVATE bt_desktop)

  # What a recording of the game's sound holds (not a test; record_drive.sh uses it).
  add_executable(bt_wave_report ${CMAKE_CURRENT_LIST_DIR}/tool/WaveReport.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/WaveFile.cpp)
  target_include_directories(bt_wave_report PRIVATE ${PROJECT_SOURCE_DIR})
endif()
