#!/usr/bin/env bash
# Builds the converter's libraries, tests and fuzz targets once with clang 16 under AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage instrumentation (the "asan" preset): the sanitizer
# tests and the fuzz smoke run share this one build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
echo "build: converter under ASan + UBSan (clang 16)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
