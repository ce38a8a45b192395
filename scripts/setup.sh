#!/usr/bin/env bash
# Installs the Debian packages Blocktown builds and tests with. Safe to run again:
# it only calls apt when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  googletest libgtest-dev libbenchmark-dev
  libbullet-dev libsdl2-dev libgl1-mesa-dev libopenal-dev libsqlite3-dev
  nlohmann-json3-dev libstb-dev fonts-dejavu-core
  xvfb xauth
  clang-format
)

# The fuzz build (scripts/fuzz.sh) adds clang and its libFuzzer runtime.
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-dev)
fi
# The browser build (scripts/web.sh): emscripten, the tools that unpack and
# prepare Debian's source packages, and the browser its tests run in.
if [[ "${1:-}" == "--web" ]]; then
  packages+=(emscripten dpkg-dev tcl python3 chromium)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
