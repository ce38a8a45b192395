# The game's unit tests. bt_game_fixture is the shared fixture (GameFixture.h);
# every subfolder tests/game/<sub>/ with .cpp files is one GoogleTest program,
# bt_game_<sub>_tests, on that fixture. A new folder needs no line here.
add_library(bt_game_fixture STATIC ${CMAKE_CURRENT_LIST_DIR}/GameFixture.cpp)
target_include_directories(bt_game_fixture PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(bt_game_fixture PUBLIC bt_app bt_content GTest::gtest GTest::gmock)

file(GLOB _bt_game_test_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*)
foreach(_dir ${_bt_game_test_dirs})
  if(IS_DIRECTORY ${_dir})
    file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${_dir}/*.cpp)
    if(_srcs)
      get_filename_component(_sub ${_dir} NAME)
      bt_tests(bt_game_${_sub}_tests ${_dir} bt_game_fixture)
    endif()
  endif()
endforeach()
