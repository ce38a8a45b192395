# Settings of the browser build. BT_WEB_DEPS holds Bullet, SDL2 and SQLite built
# with emscripten from Debian's source packages (lib/, include/); BT_WEB_OUT is
# the folder the page goes to.
set(BT_WEB_DEPS "" CACHE PATH "Bullet, SDL2 and SQLite built with emscripten")
set(BT_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is written")
if(NOT BT_WEB_DEPS)
  message(FATAL_ERROR "the browser build needs -DBT_WEB_DEPS=DIR (scripts/web.sh builds it)")
endif()
set(BT_DESKTOP OFF CACHE BOOL "" FORCE)
set(BT_BENCH OFF CACHE BOOL "" FORCE)
list(APPEND CMAKE_FIND_ROOT_PATH "${BT_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${BT_WEB_DEPS}")
include_directories(SYSTEM "${BT_WEB_DEPS}/include")
# The scene loader reports a bad file by throwing; the page catches it as the
# desktop does.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
