# The bot that plays the game: its walking map in process, and whole runs of the
# program as a shell sees them, labelled "autoplay" (ctest -L autoplay).
bt_tests(bt_autoplay_tests ${CMAKE_CURRENT_LIST_DIR} bt_app)

set(bt_autoplay_expect sh ${PROJECT_SOURCE_DIR}/tests/app/expect_exit.sh)
function(bt_autoplay_test name status pattern command timeout)
  add_test(NAME autoplay.${name}
           COMMAND ${bt_autoplay_expect} ${status} ${pattern} "BT=$<TARGET_FILE:blocktown>; ${command}")
  set_tests_properties(autoplay.${name} PROPERTIES LABELS autoplay TIMEOUT ${timeout})
endfunction()

# The whole game from a fresh saved game, on the player's own inputs: the
# strongest end-to-end test there is.
bt_autoplay_test(whole_game 0 "autoplay: all ten missions completed"
                 "$BT --headless --autoplay" 600)

# A run of four missions recorded, then played again: the same messages at the
# same frames, the same money and places at the end.
bt_autoplay_test(replay_of_a_recorded_run 0 "passed, 0 failed"
                 "$BT --headless --autoplay --missions 4 --seed 3 --record run.scn && grep -qF 'expect text:GameText == \"Mission Completed! +$5000\"' run.scn && $BT --headless --script run.scn --seed 3 --data-dir data"
                 300)

# A city with a mission's place taken out: the bot says which mission, which
# step and why, and exits 1. BROKEN writes the copy into the test's own folder.
set(bt_broken "python3 ${CMAKE_CURRENT_LIST_DIR}/broken_city.py ${PROJECT_SOURCE_DIR}/content broken")
bt_autoplay_test(stuck_without_mission_1_destination 1
                 "stuck in mission 1 (get the car and drive it to its destination): drive to (u -40.0, v 61.0) until GameText says \"Mission Completed! +$5000\": reached the end of the route (u -40.0, v 61.0), but not: GameText says \"Mission Completed! +$5000\""
                 "${bt_broken} Mission1FinishPoint/FinishPoint && BLOCKTOWN_CONTENT_DIR=$PWD/broken $BT --headless --autoplay"
                 120)
bt_autoplay_test(stuck_without_the_building_to_buy 1
                 "stuck in mission 2 (buy a building and save a game there): walk to House/House 2 until BuyBuildingYes is on screen: House/House 2 is not there"
                 "${bt_broken} 'House/House 2' && BLOCKTOWN_CONTENT_DIR=$PWD/broken $BT --headless --autoplay"
                 120)
# A place the missions name: the city itself does not load, and the bot says so.
bt_autoplay_test(stuck_when_the_city_does_not_load 1
                 "stuck in the start screen (the start screen: Play): wait for the FreeRoam scene: it did not open:"
                 "${bt_broken} WeaponShopEnter && BLOCKTOWN_CONTENT_DIR=$PWD/broken $BT --headless --autoplay > out.txt 2>&1; code=$?; cat out.txt; grep -qF 'field \"WeaponShopEnter\": no object is named \"WeaponShopEnter\"' out.txt || exit 3; exit $code"
                 120)

# The same kind of recording played in the window, undrawn (`draw off`), past the
# city's first timed advert at 150 s of game time: the same messages at the same
# frames there too, since the recording has no advert ready in its playback.
find_program(BT_XVFB_RUN xvfb-run)
if(TARGET bt_desktop AND BT_XVFB_RUN)
  bt_autoplay_test(replay_in_the_window 0 "passed, 0 failed"
                   "$BT --headless --autoplay --missions 6 --seed 2 --screen 1280x720 --record run.scn && grep -qx 'ads ready no' run.scn && sed '/^ads ready no$/i draw off' run.scn > undrawn.scn && ${BT_XVFB_RUN} -a -s '-screen 0 1280x720x24' $BT --window --script undrawn.scn --seed 2 --screen 1280x720 --data-dir data"
                   300)
  set_tests_properties(autoplay.replay_in_the_window PROPERTIES RESOURCE_LOCK bt_xvfb
                       LABELS "autoplay;window")
endif()
