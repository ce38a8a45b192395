# Runs that must end with a given status and say why; each runs in a temporary
# directory of its own (tests/app/expect_exit.sh), so nothing is left behind. BT
# stands for the program.
set(bt_expect sh ${CMAKE_CURRENT_LIST_DIR}/expect_exit.sh)
function(bt_app_exit_test name status pattern command)
  add_test(NAME app.${name} COMMAND ${bt_expect} ${status} ${pattern} "BT=$<TARGET_FILE:blocktown>; ${command}")
  set_tests_properties(app.${name} PROPERTIES TIMEOUT 60)
endfunction()

# The program's exit status as a shell sees it.
bt_app_exit_test(unknown_option_exits_2 2 "unknown option --bogus" "$BT --bogus")
add_test(NAME app.help_exits_0 COMMAND $<TARGET_FILE:blocktown> --help)
set_tests_properties(app.help_exits_0 PROPERTIES PASS_REGULAR_EXPRESSION "--script FILE")
bt_app_exit_test(failed_expectation_exits_1 1 "FAILED line 2: DemoCounter.Clicks == 9"
                 "printf 'load Demo\\nexpect DemoCounter.Clicks == 9\\n' > fail.scn && $BT --headless --script fail.scn --data-dir data")
bt_app_exit_test(script_error_exits_2 2 "script error line 2"
                 "printf 'load Demo\\nfly away\\n' > error.scn && $BT --headless --script error.scn --data-dir data")
add_test(NAME app.validate_scenes COMMAND $<TARGET_FILE:blocktown> --validate)
bt_app_exit_test(headless_demo 0 "headless demo: 120 frames"
                 "$BT --headless --scene Demo --frames 120 --data-dir data")
bt_app_exit_test(headless_default_demo 0 "DemoTrigger.LastEntered = \"DemoCar\""
                 "$BT --headless --data-dir data")
# A bad scene file stops the start with status 2 and one message naming the file.
bt_app_exit_test(bad_scene_file_exits_2 2 "bad/scenes/Demo.json:1: object \"A\": unknown component type \"Nope\""
                 "mkdir -p bad/scenes && printf '{\"scene\": \"Demo\", \"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Nope\"}]}]}' > bad/scenes/Demo.json && BLOCKTOWN_CONTENT_DIR=$PWD/bad $BT --headless --scene Demo --data-dir data 2> err.txt; code=$?; cat err.txt; test $(wc -l < err.txt) -eq 1 || exit 1; exit $code")

# A script path that is no script file is an error, never an empty script that passes.
bt_app_exit_test(script_directory_exits_2 2 "cannot read ./scripts: it is a directory"
                 "mkdir scripts && $BT --script ./scripts --data-dir data")
bt_app_exit_test(script_device_exits_2 2 "cannot read /dev/null: it is not a regular file"
                 "$BT --script /dev/null --data-dir data")
bt_app_exit_test(script_missing_exits_2 2 "cannot read none.scn"
                 "$BT --script none.scn --data-dir data")
# `seconds` and `frames` have the command line's bound, with the script's line.
bt_app_exit_test(script_seconds_beyond_bound_exits_2 2 "script error line 2: seconds 4e7"
                 "printf 'load Demo\\nseconds 4e7\\nexpect DemoCounter.Clicks == 0\\n' > s.scn && $BT --script s.scn --data-dir data")
bt_app_exit_test(script_frames_beyond_bound_exits_2 2 "script error line 1: usage: frames N"
                 "printf 'frames 2147483647\\n' > s.scn && $BT --script s.scn --data-dir data")

# --scene with --script: the script starts in that scene.
bt_app_exit_test(scene_with_script 0 "ok scene == Demo"
                 "printf 'expect scene == Demo\\nexpect DemoCounter.Clicks == 0\\n' > s.scn && $BT --scene Demo --script s.scn --data-dir data")
bt_app_exit_test(unknown_scene_with_script_exits_2 2 "script error: cannot load scene \"Nowhere\""
                 "printf 'expect scene == Demo\\n' > s.scn && $BT --scene Nowhere --script s.scn --data-dir data")

# Options that take a value: no value, an empty one or the next option is a usage error.
bt_app_exit_test(option_value_is_not_the_next_option 2 "--data-dir needs a directory, not the option --headless"
                 "$BT --data-dir --headless; code=$?; test ! -e ./--headless && exit $code")
bt_app_exit_test(empty_scene_exits_2 2 "--scene needs a scene name, not an empty word"
                 "$BT --headless --scene '' --data-dir data")
bt_app_exit_test(empty_data_dir_exits_2 2 "--data-dir needs a directory, not an empty word"
                 "$BT --headless --data-dir ''")
bt_app_exit_test(screenshot_headless_exits_2 2 "--screenshot draws in the window and cannot be used with --headless"
                 "$BT --headless --screenshot shot.png --frames 5 --data-dir data; code=$?; test ! -e shot.png && exit $code")
bt_app_exit_test(window_with_headless_exits_2 2 "--window and --headless cannot be used together"
                 "$BT --window --headless --data-dir data")
bt_app_exit_test(screenshot_with_script_exits_2 2 "give the script a line \"screenshot FILE\""
                 "printf 'load Demo\\n' > s.scn && $BT --window --script s.scn --screenshot shot.png --data-dir data; code=$?; test ! -e shot.png && exit $code")

# --validate applies the loader's checks: a file that names another scene fails both.
set(bt_misnamed "mkdir -p bad/scenes && cp ${PROJECT_SOURCE_DIR}/content/scenes/*.json bad/scenes/ && sed -i 's/\"scene\": \"StartScreen\"/\"scene\": \"Demo\"/' bad/scenes/StartScreen.json && export BLOCKTOWN_CONTENT_DIR=$PWD/bad")
bt_app_exit_test(validate_misnamed_scene_exits_2 2 "StartScreen.json:2: field \"scene\": the file is scene \"Demo\" but is loaded as scene \"StartScreen\""
                 "${bt_misnamed} && $BT --validate")
bt_app_exit_test(load_misnamed_scene_exits_2 2 "StartScreen.json:2: field \"scene\": the file is scene \"Demo\" but is loaded as scene \"StartScreen\""
                 "${bt_misnamed} && $BT --headless --scene StartScreen --data-dir data")

# The configuration file: written with the defaults on a first run; its privacy
# address reaches the start screen's button; --privacy-url takes precedence.
set(bt_privacy_script "printf 'load StartScreen\\ntap PrivacyPolicy\\nframes 1\\nprint browser.last\\n' > p.scn")
bt_app_exit_test(config_file_written_on_first_run 0 "privacy_policy_url = https://blocktown.example/privacy"
                 "${bt_privacy_script} && $BT --script p.scn --data-dir data && cat data/blocktown.conf")
bt_app_exit_test(config_file_privacy_address 0 "browser.last = \"https://example.org/from-file\""
                 "${bt_privacy_script} && mkdir data && printf 'privacy_policy_url = https://example.org/from-file\\n' > data/blocktown.conf && $BT --script p.scn --data-dir data")
bt_app_exit_test(privacy_url_option_over_the_file 0 "browser.last = \"https://example.org/from-line\""
                 "${bt_privacy_script} && mkdir data && printf 'privacy_policy_url = https://example.org/from-file\\n' > data/blocktown.conf && $BT --script p.scn --data-dir data --privacy-url https://example.org/from-line")
bt_app_exit_test(privacy_url_not_a_web_address_exits_2 2 "--privacy-url needs an http:// or https:// address, not file:///etc/passwd"
                 "$BT --headless --privacy-url file:///etc/passwd --data-dir data")

# No display: the window's options fail plainly, and the autoplay and the game
# without options say they run headless instead (SDL would otherwise open its
# offscreen window, which nobody sees).
set(bt_no_display "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER")
bt_app_exit_test(no_display_window_exits_1 1 "no window could be opened (no display"
                 "${bt_no_display} $BT --window --frames 5 --data-dir data")
bt_app_exit_test(no_display_autoplay_runs_headless 0 "running the autoplay headless instead"
                 "${bt_no_display} $BT --autoplay --missions 1 --data-dir data")

# A recording the disk does not take is said to fail, with the file and the reason,
# and the run ends with status 1 (the file left holds the script up to the failure).
bt_app_exit_test(record_to_full_device_exits_1 1 "cannot write the recording /dev/full: No space left on device"
                 "$BT --autoplay --missions 1 --record /dev/full --data-dir data")
bt_app_exit_test(record_past_file_size_limit_exits_1 1 "cannot write the recording r.scn: File too large"
                 "trap '' XFSZ; ulimit -f 16; $BT --autoplay --missions 1 --record r.scn --data-dir data")
