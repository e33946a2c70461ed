#!/usr/bin/env bash
# Builds the UI bundle, then the host (which embeds it) and the converter, with their tests.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
echo "build: UI bundle"
( cd apps/desktop/ui && npm run --silent build >/dev/null )
echo "build: host and converter"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
