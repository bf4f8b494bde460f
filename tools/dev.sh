#!/usr/bin/env bash
# Set up, build, and run the game or its tests on a Debian machine.
#   tools/dev.sh run   build and start the game
#   tools/dev.sh test  build and run every test
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++ cmake ninja-build pkg-config python3
  nlohmann-json3-dev libutfcpp-dev libpcg-cpp-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtcmalloc-minimal4
  qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-qpa-plugins qt6-shadertools-dev
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-layouts qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qttest qml6-module-qtqml qml6-module-qtqml-models fonts-noto-cjk
  libopenal-dev libsndfile1-dev
  xvfb libgl1-mesa-dri libegl-mesa0 libxcb-cursor0 libxkbcommon-x11-0)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXIANLU_UNITY_BUILD=ON
  cmake --build build -j"$(nproc)"
}

case "${1:-}" in
  run)
    install_missing
    build
    shift
    exec ./build/xianlu "$@"
    ;;
  test)
    install_missing
    build
    ctest --test-dir build -j"$(nproc)" --output-on-failure
    ;;
  *)
    echo "usage: tools/dev.sh run|test" >&2
    exit 2
    ;;
esac
