# Sourced by the scripts that play the game in a window (screenshots.sh,
# mission-screenshots.sh): starts the calling script again under xvfb-run when
# there is no display, keeps the software renderer to a few cores, and sets
# $game to the program (GAME=path/to/blocktown skips the build).
if [[ -z "${DISPLAY:-}" && -z "${BT_SCREENSHOTS_XVFB:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "$(basename "$0"): no display and no xvfb-run" >&2; exit 1; }
  export BT_SCREENSHOTS_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

# The software renderer takes every core it finds; other builds share the machine.
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}

game=${GAME:-}
if [[ -z "$game" ]]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release -j 8 --target blocktown >/dev/null
  game=build/release/app/blocktown
fi
