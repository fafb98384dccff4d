# Sourced by ./play and ./check: installs the Debian packages the build needs, once.
hunt_packages=(g++ clang libclang-rt-14-dev cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
               nlohmann-json3-dev libcli11-dev
               # the data generators in tools/, whose --check runs in the tests
               python3
               # the Debian package: dpkg-shlibdeps finds the libraries it depends on
               dpkg-dev
               # the desktop window, and its tests under a virtual X server with Mesa's software OpenGL
               libsdl2-dev libgl-dev libgl1-mesa-dri libimgui-dev libstb-dev fonts-dejavu-core xvfb xauth)

hunt_ensure_deps() {
  local missing=()
  local p
  for p in "${hunt_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

# Configures and builds one preset of CMakePresets.json incrementally: hunt_build PRESET.
# Configuring every time is cheap and applies the preset's options to an existing build folder.
hunt_build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  # HUNT_JOBS bounds the build's parallelism when several builds share one machine.
  cmake --build --preset "$preset" ${HUNT_JOBS:+--parallel "$HUNT_JOBS"}
}
