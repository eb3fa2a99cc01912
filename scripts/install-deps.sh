#!/usr/bin/env bash
# Installs the Debian packages the build needs; only what is missing, without prompts.
set -euo pipefail
packages=(
  cmake g++ make pkg-config          # toolchain
  libgtest-dev libgmock-dev          # unit tests
  libbenchmark-dev                   # bench/
  libbullet-dev                      # physics
  librecast-dev                      # navigation
  libsqlite3-dev                     # preference and record storage
  nlohmann-json3-dev                 # records, scene, template and asset files
  libglm-dev                         # vectors and rotations
  libglfw3-dev libimgui-dev libstb-dev  # desktop player: window, user interface, PNG pictures
  libgl1-mesa-dev libgl1-mesa-dri       # OpenGL headers and Mesa's software renderer (llvmpipe)
  libopenal-dev                      # desktop player: sound (OpenAL Soft; its wave-file output for tests)
  xvfb xauth fonts-dejavu-core        # the player's picture tests: a virtual screen, a font
  clang-14 libclang-rt-14-dev        # the clang build and the fuzzers (libFuzzer, sanitizers)
  python3                            # tools/: the level scenes and bot scripts are generated
  doxygen                            # the API reference of the installable package (docs/)
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
