#!/usr/bin/env bash
# Regenerates docs/screenshots/mission-01-complete.png to mission-10-complete.png:
# the moment each of the ten missions completes, as the autoplay plays them.
#
# The autoplay plays the whole game headless with seed 1 on a 1280x720 screen and
# records the run (--record); the recording carries each completion message as an
# expectation at the frame it appeared. A copy of the recording gets, two frames
# after each of those, a check that the message is up and a `screenshot` line, and
# plays in the window at 1280x720 (under xvfb-run when there is no display), drawn
# only for the two seconds before each picture. Every expectation of the
# recording must hold in the window too, so a picture never shows a run other
# than the one recorded.
#
# Usage: scripts/mission-screenshots.sh. GAME=path/to/blocktown skips the build;
# KEEP=DIR keeps the recording and the script with the screenshot lines in DIR.
# About two minutes: the headless run takes seconds, the drawn frames the rest.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/window-game.sh "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seed=1
screen=1280x720

echo "recording the autoplay headless (seed $seed, $screen)"
if ! "$game" --headless --autoplay --seed "$seed" --screen "$screen" --record "$work/run.scn" \
    > "$work/autoplay.log" 2>&1; then
  echo "mission-screenshots: the autoplay did not finish:" >&2
  tail -5 "$work/autoplay.log" >&2
  exit 1
fi
tail -1 "$work/autoplay.log"

# A completion message appears as `expect text:GameText == "Mission Completed…"`
# after the frames that ran up to it; the picture is taken `delay` frames later
# (two: the message is drawn, and the bot has not yet stepped out of mission 4's
# car).
# The first pass finds those frames; the second copies the recording with the
# `frames` lines split where something goes in between: the run plays undrawn
# (`draw off`, as fast as headless) but for the `lead` frames before each
# picture, so the effects on screen have run their course.
awk -v delay=2 -v lead=120 -v out=docs/screenshots '
  NR == FNR {
    if ($0 ~ /^frames [0-9]+$/) frame += $2
    if (index($0, "expect text:GameText == \"Mission Completed") == 1) {
      shots++
      due[shots] = frame + delay
      message[shots] = substr($0, length("expect text:GameText == ") + 1)
    }
    next
  }
  FNR == 1 {
    if (shots != 10) { print "the recording shows " shots " completions, not 10" > "/dev/stderr"; exit 1 }
    # Events in frame order: drawing on, then the picture and drawing off.
    for (k = 1; k <= shots; k++) {
      on = due[k] - lead
      if (k > 1 && on < due[k - 1]) on = due[k - 1]
      if (on < 0) on = 0
      events++; at[events] = on; shot[events] = 0
      events++; at[events] = due[k]; shot[events] = k
    }
    frame = 0; next_event = 1; started = 0
  }
  function emit(e) {
    if (shot[e] == 0) { print "draw on"; return }
    print "expect enabled:GameText.Label == true"
    print "expect text:GameText == " message[shot[e]]
    printf "screenshot %s/mission-%02d-complete.png\n", out, shot[e]
    print "draw off"
  }
  !started && $0 !~ /^#/ { print "draw off"; started = 1 }
  /^frames [0-9]+$/ {
    n = $2
    while (next_event <= events && frame + n >= at[next_event]) {
      step = at[next_event] - frame
      if (step > 0) print "frames " step
      frame += step
      n -= step
      emit(next_event++)
    }
    if (n > 0) print "frames " n
    frame += n
    next
  }
  { print }
  END {
    # Mission 10 completes a frame before the recording ends: its picture is
    # taken after the end state was checked, the game running on untouched.
    while (next_event <= events) {
      if (at[next_event] > frame) print "frames " at[next_event] - frame
      frame = at[next_event]
      emit(next_event++)
    }
  }
' "$work/run.scn" "$work/run.scn" > "$work/shots.scn"

if [[ -n "${KEEP:-}" ]]; then
  mkdir -p "$KEEP"
  cp "$work/run.scn" "$work/shots.scn" "$KEEP/"
fi

echo "playing it in the window ($screen)"
mkdir -p "$work/data"
if "$game" --window --script "$work/shots.scn" --seed "$seed" --screen "$screen" \
    --data-dir "$work/data" > "$work/window.log" 2>&1; then
  grep '^screenshot written to ' "$work/window.log" | sed 's/^screenshot written to /wrote /'
  grep ' passed, ' "$work/window.log"
else
  echo "mission-screenshots: the recorded run did not play the same in the window:" >&2
  grep -v '^ok ' "$work/window.log" >&2 || true
  exit 1
fi
