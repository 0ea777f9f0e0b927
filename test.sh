#!/usr/bin/env bash
# Builds Kelvano with its tests and runs every test.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
kelvano_build -DKELVANO_BUILD_TESTS=ON
cd "$KELVANO_BUILD"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
# Reports made at the same time, under ThreadSanitizer: any data race fails the run.
kelvano_build_tsan
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" \
  "$KELVANO_ROOT/build-tsan/bin/kelvano_tests_concurrency"
