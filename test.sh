#!/usr/bin/env bash
# Builds Kelvano with its tests and runs every test.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
kelvano_build -DKELVANO_BUILD_TESTS=ON
cd "$KELVANO_BUILD"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
