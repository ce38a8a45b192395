#!/bin/sh
# Records the game's sound during a scripted drive, as a player would hear it,
# and reports it: OpenAL Soft's wave driver writes the window's mix to a WAV
# file, bt_wave_report says what it holds.
#
#   tests/desktop/tool/record_drive.sh [BUILD_DIR] [OUT.wav]
#
# BUILD_DIR defaults to build/release; without OUT.wav the recording stays in a
# temporary folder that is removed at the end. Needs xvfb-run.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wav=${2:-$work/drive.wav}
cat > "$work/al.conf" <<CONF
[general]
drivers=wave
channels=stereo
sample-type=int16
frequency=44100
[wave]
file=$wav
CONF
ALSOFT_CONF="$work/al.conf" xvfb-run -a -s '-screen 0 1280x720x24' \
  "$build/app/blocktown" --window --script "$here/sound_drive.scn" --data-dir "$work/data" \
  > "$work/log.txt" 2>&1 || { cat "$work/log.txt"; exit 1; }
grep -v '^ok ' "$work/log.txt"
"$build/tests/bt_wave_report" "$wav"
