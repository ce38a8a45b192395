# Reliability: the crash test of the saved game (crash/) and the soak (the monkey,
# app/monkey).
add_library(bt_crash_check STATIC ${CMAKE_CURRENT_LIST_DIR}/crash/SavePlan.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/crash/StoreFile.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/crash/WalTail.cpp)
target_link_libraries(bt_crash_check PUBLIC SQLite::SQLite3)
target_include_directories(bt_crash_check PUBLIC ${PROJECT_SOURCE_DIR})

add_executable(bt_crash_saves ${CMAKE_CURRENT_LIST_DIR}/crash/CrashSaves.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/crash/GameProcess.cpp)
target_link_libraries(bt_crash_saves PRIVATE bt_crash_check util)

# The checks themselves: a store that mixes two saves, a log cut short.
add_executable(bt_reliability_tests ${CMAKE_CURRENT_LIST_DIR}/SavePlanTest.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/WalTailTest.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/StoreFileTest.cpp)
target_link_libraries(bt_reliability_tests PRIVATE bt_crash_check GTest::gtest
                      GTest::gtest_main)
gtest_discover_tests(bt_reliability_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# 200 kills of the saving game (a longer run: docs/RELIABILITY.md).
add_test(NAME reliability.crash_saves
         COMMAND bt_crash_saves --game $<TARGET_FILE:blocktown> --kills 200 --seed 1)
set_tests_properties(reliability.crash_saves PROPERTIES LABELS reliability TIMEOUT 900)

# Ten minutes of game time of random play (the two-hour run: docs/RELIABILITY.md).
add_test(NAME reliability.soak_10min
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/soak.sh $<TARGET_FILE:blocktown> 600 1)
set_tests_properties(reliability.soak_10min PROPERTIES LABELS reliability TIMEOUT 1200)

# The game itself on a store in trouble (a read-only folder, a full disk, a damaged
# file, a folder in its place, values the game never writes).
add_executable(bt_store_trouble_tests ${CMAKE_CURRENT_LIST_DIR}/StoreTroubleTest.cpp)
target_link_libraries(bt_store_trouble_tests PRIVATE bt_crash_check GTest::gtest GTest::gtest_main)
target_compile_definitions(bt_store_trouble_tests PRIVATE BT_GAME="$<TARGET_FILE:blocktown>"
                           BT_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
add_dependencies(bt_store_trouble_tests blocktown)
gtest_discover_tests(bt_store_trouble_tests DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS reliability TIMEOUT 300)
