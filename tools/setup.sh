#!/usr/bin/env bash
# Installs what the build needs (Debian packages) and configures + builds into build/.
# Sourced by run.sh and test.sh.
set -euo pipefail

KELVANO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KELVANO_BUILD="$KELVANO_ROOT/build"

kelvano_packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev libproj-dev libcurl4-openssl-dev libsecret-1-dev qt6-base-dev xvfb)

kelvano_install_missing() {
  local missing=()
  for p in "${kelvano_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

kelvano_build() {
  kelvano_install_missing
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ ! -f "$KELVANO_BUILD/build.ninja" ]; then
    cmake -S "$KELVANO_ROOT" -B "$KELVANO_BUILD" -G Ninja "$@"
  elif [ $# -gt 0 ]; then
    cmake "$KELVANO_BUILD" "$@"
  fi
  cmake --build "$KELVANO_BUILD" -j "$jobs"
}

# The concurrency test alone, built with ThreadSanitizer into build-tsan/ (with the core library
# it needs), so that ./test.sh checks the report runs for data races without a second full build.
kelvano_build_tsan() {
  local dir="$KELVANO_ROOT/build-tsan"
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$KELVANO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKELVANO_SANITIZE=thread -DKELVANO_BUILD_TESTS=ON -DKELVANO_BUILD_BENCH=OFF "$@"
  fi
  cmake --build "$dir" -j "$jobs" --target kelvano_tests_concurrency
}
