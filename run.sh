#!/usr/bin/env bash
# Builds Kelvano and runs it. With no arguments: the report of the bundled demo file.
# With arguments: passes them to build/bin/kelvano.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
kelvano_build >&2
if [ $# -eq 0 ]; then
  exec "$KELVANO_BUILD/bin/kelvano" report "$KELVANO_ROOT/data/demo/demo.rw5"
fi
exec "$KELVANO_BUILD/bin/kelvano" "$@"
