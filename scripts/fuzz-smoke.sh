#!/usr/bin/env bash
# A short, bounded libFuzzer run over the DWG reader, seeded from a few small drawings of the corpus
# when it is there. Fails on a crash, a sanitizer report or a hang. It uses the sanitizer build the
# converter's tests run in (the "asan" preset: clang 16 with libFuzzer's coverage instrumentation).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds="${FUZZ_SECONDS:-45}"
corpus_dir="${TARNVALE_CORPUS:-$(cd "$here/.." && pwd)/shared/corpus}"

echo "fuzz: building the DWG reader fuzz target"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target dwg_reader_fuzzer
# Sanitizer stacks are symbolized by the symbolizer of the compiler that built them.
symbolizer=/usr/lib/llvm-16/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/seeds" "$work/artifacts"
if [ -d "$corpus_dir" ]; then
  # The smallest R13 to R2000 drawings: the reader goes deepest into these.
  find "$corpus_dir"/AC1012 "$corpus_dir"/AC1014 "$corpus_dir"/AC1015 -name '*.dwg' -size -300k 2>/dev/null |
    head -n 6 | while read -r f; do cp "$f" "$work/seeds/"; done
fi
[ -n "$(ls -A "$work/seeds")" ] || printf 'AC1015' >"$work/seeds/header"

echo "fuzz: running for ${seconds}s on $(ls "$work/seeds" | wc -l) seeds"
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-asan/converter/dwg/dwg_reader_fuzzer -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=600000 -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/seeds" 2>"$work/log" || {
  tail -n 60 "$work/log"
  echo "fuzz: the reader crashed; the input is kept in build-asan/fuzz-findings"
  mkdir -p build-asan/fuzz-findings && cp "$work"/artifacts/* build-asan/fuzz-findings/ 2>/dev/null || true
  exit 1
}
grep -E '^stat::number_of_executed_units' "$work/log" || true
echo "fuzz: no crash"
