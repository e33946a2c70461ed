#!/usr/bin/env bash
# Builds the UI bundle, then the host (which embeds it) and the converter: with their tests, or only the
# targets named (`bash scripts/build.sh tarnvale plintor` builds the editor alone).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
echo "build: UI bundle"
( cd apps/desktop/ui && npm run --silent build >/dev/null )
cmake --preset dev >/dev/null
if [ $# -gt 0 ]; then
  echo "build: $*"
  cmake --build --preset dev -j "$(nproc)" --target "$@"
else
  echo "build: host and converter"
  cmake --build --preset dev -j "$(nproc)"
fi
