#!/usr/bin/env bash
# Builds Kelvano with its tests and runs every test.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
kelvano_build -DKELVANO_BUILD_TESTS=ON
cd "$KELVANO_BUILD"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
# The Debian package from a release build of its own (build-package/), checked with lintian and
# run unpacked from another folder.
kelvano_build_package
# Reports made at the same time, under ThreadSanitizer: any data race fails the run.
kelvano_build_tsan
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" \
  "$KELVANO_ROOT/build-tsan/bin/kelvano_tests_concurrency"
# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer (any finding fails
# them), and every fuzz target for 20 seconds on its corpus, then 10 seconds on long inputs.
kelvano_build_asan
ASAN_OPTIONS="halt_on_error=1 ${ASAN_OPTIONS:-}" \
LSAN_OPTIONS="suppressions=$KELVANO_ROOT/tools/lsan.supp print_suppressions=0 ${LSAN_OPTIONS:-}" \
UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 ${UBSAN_OPTIONS:-}" \
  ctest --test-dir "$KELVANO_ROOT/build-fuzz" --output-on-failure -LE no_asan \
    -j "$(nproc 2>/dev/null || echo 2)"
kelvano_fuzz_briefly 20 10
