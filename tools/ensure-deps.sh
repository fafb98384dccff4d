# Sourced by ./play and ./check: installs the Debian packages the build needs, once.
hunt_packages=(g++ clang libclang-rt-14-dev cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
               nlohmann-json3-dev libcli11-dev
               # compressed replays (FILE.gz)
               zlib1g-dev
               # the data generators in tools/, whose --check runs in the tests
               python3
               # the Debian package: dpkg-shlibdeps finds the libraries it depends on
               dpkg-dev
               # the desktop window, and its tests under a virtual X server with Mesa's software OpenGL
               libsdl2-dev libgl-dev libgl1-mesa-dri libstb-dev fonts-dejavu-core xvfb xauth
               # the web page (./play web): emscripten, whose optimiser needs node-acorn; its tests drive
               # Debian's chromium through puppeteer-core from npm (web/tests/package.json)
               emscripten node-acorn nodejs chromium)
# npm comes with some builds of nodejs; Debian's own nodejs has it as a package of its own.
command -v npm >/dev/null 2>&1 || hunt_packages+=(npm)

hunt_ensure_deps() {
  local missing=()
  local p
  for p in "${hunt_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    hunt_install_packages "${missing[@]}"
  fi
  hunt_ensure_node_modules
}

hunt_install_packages() {
  echo "installing: $*" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$@" >/dev/null
}

# The page's test tools from npm, at the versions of web/tests/package-lock.json.
hunt_ensure_node_modules() {
  local dir
  dir="$(dirname "${BASH_SOURCE[0]}")/../web/tests"
  [ -d "$dir/node_modules/puppeteer-core" ] && [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ] && return 0
  echo "installing the web tests' npm packages (web/tests)" >&2
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

# Configures and builds one preset of CMakePresets.json incrementally: hunt_build PRESET.
# Configuring every time is cheap and applies the preset's options to an existing build folder.
hunt_build() {
  local preset=$1
  # Debian's emscripten finds its JavaScript optimiser's parser (node-acorn) through NODE_PATH.
  if [ "$preset" = web ]; then export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}; fi
  cmake --preset "$preset" >/dev/null
  # HUNT_JOBS bounds the build's parallelism when several builds share one machine.
  cmake --build --preset "$preset" ${HUNT_JOBS:+--parallel "$HUNT_JOBS"}
}
