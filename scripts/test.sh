#!/usr/bin/env bash
# Sets everything up and runs every test: C++ (CTest), the converter's tests under ASan + UBSan and a
# short fuzz run (one clang build serves both), the UI's unit tests, then the browser and
# real-application tests. Each stage prints its wall time ("time: <stage> <seconds>s").
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
export TARNVALE_CORPUS="${TARNVALE_CORPUS:-$(cd "$here/.." && pwd)/shared/corpus}"
[ -d "$TARNVALE_CORPUS" ] || echo "test: no drawing corpus at $TARNVALE_CORPUS; corpus tests will skip"
jobs=$(nproc)
source scripts/stage.sh

stage set-up bash scripts/setup.sh
stage build bash scripts/build.sh

echo "test: C++ tests"
stage dev-tests ctest --preset dev -j "$jobs"

echo "test: converter tests under ASan + UBSan"
stage sanitizer-build bash scripts/build-sanitizer.sh
stage sanitizer-tests env ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --preset asan -j "$jobs"

if [ -x scripts/fuzz-smoke.sh ]; then stage fuzz-smoke bash scripts/fuzz-smoke.sh; fi

# The type check ran with the UI build (vue-tsc before vite), so only the unit tests remain.
echo "test: UI unit tests"
stage ui-tests bash -c 'cd apps/desktop/ui && npx vitest run'

if compgen -G "apps/desktop/ui/e2e/*.test.mjs" >/dev/null; then
  echo "test: browser and real-application tests"
  stage e2e-tests env TARNVALE_BUILD="$here/build" \
    bash -c 'cd apps/desktop/ui && node --test --test-concurrency=1 e2e/'
fi
stage_summary
echo "test: all passed"
