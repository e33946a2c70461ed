#!/usr/bin/env bash
# Short, bounded libFuzzer runs over the converter's untrusted-input roads: the DWG reader, proxy-graphics
# decoding with the baker, and the whole DWG-to-DXF conversion. Seeded from small corpus drawings when
# the corpus is there. Fails on a crash, a sanitizer report or a hang. It uses the sanitizer build the
# converter's tests run in (the "asan" preset: clang 16 with libFuzzer's coverage instrumentation).
# FUZZ_SECONDS sets the DWG reader's run; the other two get a third of it each.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
seconds="${FUZZ_SECONDS:-45}"
corpus_dir="${TARNVALE_CORPUS:-$(cd "$here/.." && pwd)/shared/corpus}"
fuzzers=(dwg_reader_fuzzer proxy_baking_fuzzer dwg_to_dxf_fuzzer)

echo "fuzz: building the fuzz targets"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" --target "${fuzzers[@]}"
# Sanitizer stacks are symbolized by the symbolizer of the compiler that built them.
symbolizer=/usr/lib/llvm-16/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# seed_drawings <folder> <path pattern> <count>: the smallest matching drawings of the corpus.
seed_drawings() {
  local into=$1 pattern=$2 count=$3
  mkdir -p "$into"
  if [ -d "$corpus_dir" ]; then
    find "$corpus_dir" -path "$pattern" -name '*.dwg' -size -120k 2>/dev/null | sort | head -n "$count" |
      while read -r f; do cp "$f" "$into/"; done
  fi
  [ -n "$(ls -A "$into")" ] || printf 'AC1015' >"$into/header"
}
# The smallest R13 to R2000 drawings: the reader goes deepest into these.
seed_drawings "$work/dwg_reader_fuzzer" '*/AC101[245]/*' 6
# The whole conversion: the smallest drawing of each version.
mkdir -p "$work/dwg_to_dxf_fuzzer"
for version in "$corpus_dir"/AC*/; do
  smallest=$(ls -Sr "$version"*.dwg 2>/dev/null | head -n 1 || true)
  [ -z "$smallest" ] || cp "$smallest" "$work/dwg_to_dxf_fuzzer/"
done
[ -n "$(ls -A "$work/dwg_to_dxf_fuzzer")" ] || printf 'AC1015' >"$work/dwg_to_dxf_fuzzer/header"
mkdir -p "$work/proxy_baking_fuzzer" && cp converter/app/fuzz/seeds/proxy_baking/* "$work/proxy_baking_fuzzer/"

binary_of() {
  case $1 in
    dwg_reader_fuzzer) echo build-asan/converter/dwg/dwg_reader_fuzzer ;;
    *) echo "build-asan/converter/app/$1" ;;
  esac
}

for fuzzer in "${fuzzers[@]}"; do
  run_seconds=$seconds
  [ "$fuzzer" = dwg_reader_fuzzer ] || run_seconds=$(( (seconds + 2) / 3 ))
  mkdir -p "$work/artifacts-$fuzzer"
  echo "fuzz: $fuzzer for ${run_seconds}s on $(ls "$work/$fuzzer" | wc -l) seeds"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$(binary_of "$fuzzer")" -max_total_time="$run_seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=600000 -print_final_stats=1 -artifact_prefix="$work/artifacts-$fuzzer/" "$work/$fuzzer" \
    2>"$work/log-$fuzzer" || {
    tail -n 60 "$work/log-$fuzzer"
    echo "fuzz: $fuzzer found a fault; the input is kept in build-asan/fuzz-findings"
    mkdir -p build-asan/fuzz-findings && cp "$work/artifacts-$fuzzer"/* build-asan/fuzz-findings/ 2>/dev/null || true
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$work/log-$fuzzer" || true
done
echo "fuzz: no crash"
