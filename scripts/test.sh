#!/usr/bin/env bash
# Sets everything up and runs every test: C++ (CTest), the converter's tests under ASan + UBSan,
# the UI's unit tests (vitest) and type check, then the browser and real-application tests.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
export TARNVALE_CORPUS="${TARNVALE_CORPUS:-$(cd "$here/.." && pwd)/shared/corpus}"
[ -d "$TARNVALE_CORPUS" ] || echo "test: no drawing corpus at $TARNVALE_CORPUS; corpus tests will skip"
jobs=$(nproc)

bash scripts/setup.sh
bash scripts/build.sh

echo "test: C++ tests"
ctest --preset dev -j "$jobs"

echo "test: converter tests under ASan + UBSan"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"

if [ -x scripts/fuzz-smoke.sh ]; then bash scripts/fuzz-smoke.sh; fi

echo "test: UI unit tests and type check"
( cd apps/desktop/ui && npm run --silent typecheck && npx vitest run )

if compgen -G "apps/desktop/ui/e2e/*.test.mjs" >/dev/null; then
  echo "test: browser and real-application tests"
  ( cd apps/desktop/ui && TARNVALE_BUILD="$here/build" node --test --test-concurrency=1 e2e/ )
fi
echo "test: all passed"
