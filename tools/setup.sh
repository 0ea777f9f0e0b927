#!/usr/bin/env bash
# Installs what the build needs (Debian packages) and configures + builds into build/.
# Sourced by run.sh and test.sh.
set -euo pipefail

KELVANO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KELVANO_BUILD="$KELVANO_ROOT/build"

kelvano_packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-dev libpugixml-dev libproj-dev libcurl4-openssl-dev libsecret-1-dev qt6-base-dev qt6-webengine-dev qt6-pdf-dev xvfb clang
  libcairo2-dev libpango1.0-dev poppler-utils qt6-svg-dev)
# Qt's own dialogs in the interface language.
kelvano_packages+=(qt6-translations-l10n)
# The Debian package and its checks (kelvano_build_package, tools/check_package.sh).
kelvano_packages+=(dpkg-dev lintian librsvg2-bin appstream desktop-file-utils file)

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

# The unit tests and the fuzz targets with AddressSanitizer and UndefinedBehaviorSanitizer, in
# one clang build in build-fuzz/ (no desktop program, no benchmarks): the tests run on the
# instrumented core and program, and the fuzz targets are linked with libFuzzer.
kelvano_build_asan() {
  local dir="$KELVANO_ROOT/build-fuzz"
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$KELVANO_ROOT" -B "$dir" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
      -DKELVANO_SANITIZE=address,undefined -DKELVANO_BUILD_FUZZ=ON -DKELVANO_BUILD_TESTS=ON \
      -DKELVANO_BUILD_GUI=OFF -DKELVANO_BUILD_BENCH=OFF "$@"
  fi
  cmake --build "$dir" -j "$jobs"
}

# Runs every fuzz target of build-fuzz/ for $1 seconds on its corpus, as many at a time as
# there are cores, then again for $2 seconds (a quarter of $1 unless given) on inputs up to
# KELVANO_FUZZ_LONG_LEN bytes (256 KB unless set), grown to that length at once, so that the
# readers meet fields of a few hundred thousand characters. New inputs go to a scratch
# folder; a failure leaves its input there and fails the run.
kelvano_fuzz_briefly() {
  local seconds="$1"
  local long_seconds="${2:-$(( (seconds + 3) / 4 ))}"
  local long_len="${KELVANO_FUZZ_LONG_LEN:-262144}"
  local scratch
  scratch=$(mktemp -d)
  local names=()
  for src in "$KELVANO_ROOT"/fuzz/fuzz_*.cpp; do
    names+=("$(basename "$src" .cpp | sed 's/^fuzz_//')")
  done
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  export KELVANO_ROOT scratch seconds long_seconds long_len
  if ! printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c '
      mkdir -p "$scratch/{}"
      run() {  # label, seconds, extra options...
        local label="$1" time="$2"
        shift 2
        if "$KELVANO_ROOT/build-fuzz/bin/fuzz_{}" -max_total_time="$time" -timeout=25 \
             -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$scratch/{}-" "$@" \
             "$scratch/{}" "$KELVANO_ROOT/fuzz/corpus/{}" >"$scratch/{}.log" 2>&1; then
          echo "fuzz_{}$label: $(grep -o "number_of_executed_units: *[0-9]*" "$scratch/{}.log" | tr -s " ") in $time s"
        else
          tail -n 40 "$scratch/{}.log"; echo "fuzz_{}$label FAILED: its input is in $scratch"; exit 1
        fi
      }
      run "" "$seconds"
      if [ "$long_seconds" -gt 0 ]; then
        run " (inputs up to $long_len bytes)" "$long_seconds" -max_len="$long_len" -len_control=0
      fi'; then
    return 1
  fi
  rm -rf "$scratch"
}

# The Debian package from a stripped release build of its own in build-package/ (prefix /usr,
# no tests, Debian's hardening flags), then tools/check_package.sh on it.
kelvano_build_package() {
  local dir="$KELVANO_ROOT/build-package"
  local jobs
  jobs=${KELVANO_JOBS:-$(nproc 2>/dev/null || echo 2)}
  if [ ! -f "$dir/build.ninja" ]; then
    (cd "$KELVANO_ROOT" && export DEB_BUILD_MAINT_OPTIONS=hardening=+all &&
      CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
      LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
      cmake -S "$KELVANO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX=/usr -DKELVANO_BUILD_TESTS=OFF -DKELVANO_BUILD_BENCH=OFF "$@")
  fi
  rm -f "$dir"/kelvano_*.deb
  cmake --build "$dir" -j "$jobs" --target package
  "$KELVANO_ROOT/tools/check_package.sh" "$dir"/kelvano_*.deb
}
