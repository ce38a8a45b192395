#!/usr/bin/env bash
# Builds Blocktown for the browser into build/web/ and serves that folder on
# 127.0.0.1 (it prints the address to open). `scripts/web.sh --build-only` builds
# (and installs the browser tests' puppeteer-core) and stops. Bullet, SDL2 and SQLite come from Debian's own source packages,
# built once with emscripten into build/web-deps/ (kept between runs).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh --web

deps=$root/build/web-deps
prefix=$deps/prefix
jobs=$(nproc)
mkdir -p "$deps/src"
# Emscripten's JavaScript tools use Debian's node modules (acorn), which a node
# from elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Debian's source packages through a temporary apt configuration: the machine's
# own deb entries turned into deb-src in a folder of ours; its sources stay as
# they are.
apt_opts=()
fetch_source() {
  local package=$1
  if compgen -G "$deps/src/${package}_*.dsc" >/dev/null; then return; fi
  if ((${#apt_opts[@]} == 0)); then
    local conf=$deps/apt
    mkdir -p "$conf/sources.list.d" "$conf/lists/partial"
    local found=0
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -e $f ]] || continue
      sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$conf/sources.list.d/$(basename "$f")"
      found=1
    done
    if [[ -f /etc/apt/sources.list ]]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$conf/sources.list.d/main.list" || true
      [[ -s $conf/sources.list.d/main.list ]] && found=1
    fi
    if ((found == 0)); then
      echo "web: no apt sources found to take Debian's source packages from" >&2
      exit 1
    fi
    apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$conf/sources.list.d"
              -o "Dir::State::Lists=$conf/lists")
    apt-get "${apt_opts[@]}" update -q >/dev/null
  fi
  (cd "$deps/src" && apt-get "${apt_opts[@]}" source --download-only "$package" >/dev/null 2>&1) || {
    echo "web: could not fetch Debian's source package $package" >&2
    exit 1
  }
}

# Unpacks a fetched source package with Debian's patches applied; prints its folder.
unpack() {
  local package=$1 dir=$deps/src/$1
  if [[ ! -d $dir ]]; then
    dpkg-source -x "$(ls "$deps/src/${package}"_*.dsc | head -n 1)" "$dir" >/dev/null 2>&1
  fi
  echo "$dir"
}

if [[ ! -f $prefix/lib/libBulletSoftBody.a ]]; then
  fetch_source bullet
  src=$(unpack bullet)
  echo "web: building Bullet with emscripten (CMake's FindBullet asks for its soft bodies too)"
  emcmake cmake -S "$src" -B "$deps/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DINSTALL_LIBS=ON -DBUILD_SHARED_LIBS=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DCMAKE_CXX_FLAGS="-fexceptions" >/dev/null
  cmake --build "$deps/bullet-build" -j "$jobs" --target BulletSoftBody BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  cp "$deps/bullet-build"/src/*/lib*.a "$prefix/lib/"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
fi

if [[ ! -f $prefix/lib/libSDL2.a ]]; then
  fetch_source libsdl2
  src=$(unpack libsdl2)
  echo "web: building SDL2 with emscripten"
  emcmake cmake -S "$src" -B "$deps/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$deps/sdl2-build" -j "$jobs" >/dev/null
  cmake --install "$deps/sdl2-build" >/dev/null
fi

if [[ ! -f $prefix/lib/libsqlite3.a ]]; then
  fetch_source sqlite3
  src=$(unpack sqlite3)
  echo "web: building SQLite with emscripten"
  # The one-file source is made by SQLite's own tools (natively), then compiled.
  mkdir -p "$deps/sqlite-build"
  (cd "$deps/sqlite-build" && "$src/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  emcc -O2 -c "$deps/sqlite-build/sqlite3.c" -o "$deps/sqlite-build/sqlite3.o" \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$deps/sqlite-build/sqlite3.o"
  cp "$deps/sqlite-build/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$deps/sqlite-build/sqlite3.h" "$prefix/include/"
fi

# Header-only libraries from the Debian packages the desktop build uses.
mkdir -p "$prefix/include"
[[ -d $prefix/include/stb ]] || cp -r /usr/include/stb "$prefix/include/stb"

echo "web: building the game with emscripten"
emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBT_WEB_DEPS="$prefix" -DBT_WEB_OUT="$root/build/web" >/dev/null
cmake --build build/web-cmake -j "$jobs"

# The browser tests' driver, pointed at Debian's chromium: it downloads no browser.
tools=$root/build/web-tools
if [[ ! -d $tools/node_modules/puppeteer-core ]]; then
  echo "web: installing puppeteer-core for the browser tests"
  mkdir -p "$tools"
  [[ -f $tools/package.json ]] || echo '{ "name": "blocktown-web-tools", "private": true }' >"$tools/package.json"
  (cd "$tools" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent puppeteer-core@23)
fi

if [[ "${1:-}" == "--build-only" ]]; then exit 0; fi

port=${BT_WEB_PORT:-0}
echo "web: serving build/web on 127.0.0.1 (Ctrl-C stops)"
exec python3 -c '
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[2])
handler.func.extensions_map[".wasm"] = "application/wasm"
server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), handler)
port = server.server_address[1]
print(f"web: open http://127.0.0.1:{port}/index.html", flush=True)
server.serve_forever()
' "$port" "$root/build/web"
