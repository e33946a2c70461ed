// What one bridge call costs to parse per element, for arrays of 10 k, 40 k and 160 k empty objects
// (the shape of a print batch of empty layers) and for one object of as many keys: a parse linear in
// the text gives about the same time per element at every size. Each size is parsed five times; the
// median is printed.
// Build: cmake --build build --target tarnvale_bridge_parse_bench;
// run: build/apps/desktop/host/tarnvale_bridge_parse_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/bridge_wire.h"

namespace {

std::string call_with_empty_objects(std::size_t count) {
  std::string text = R"({"cmd":"print_job_pages","args":{"pages":[)";
  text.reserve(text.size() + count * 3 + 8);
  for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "{}" : ",{}";
  text += "]}}";
  return text;
}

std::string call_with_keys(std::size_t count) {
  std::string text = R"({"cmd":"write_app_data","args":{"text":{)";
  for (std::size_t i = 0; i < count; ++i) text += (i == 0 ? "\"k" : ",\"k") + std::to_string(i) + "\":0";
  text += "}}}";
  return text;
}

double median_seconds_to_parse(const std::string& text) {
  std::vector<double> runs;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    std::string refusal;
    const auto call = tarnvale::parse_bridge_call(text, refusal);
    runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!call) {
      std::fprintf(stderr, "the call was refused: %s\n", refusal.c_str());
      return -1;
    }
  }
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

}  // namespace

// Prints one row per size and the ratio of the per-element time at the largest size to the smallest.
bool measure(const char* shape, std::string (*call_with)(std::size_t)) {
  std::printf("%s\n%10s %10s %12s %14s\n", shape, "elements", "text KB", "parse s", "ns per element");
  double first_per_element = 0;
  double last_per_element = 0;
  for (std::size_t count : {10000u, 40000u, 160000u}) {
    const std::string text = call_with(count);
    const double seconds = median_seconds_to_parse(text);
    if (seconds < 0) return false;
    const double per_element = seconds * 1e9 / static_cast<double>(count);
    if (first_per_element == 0) first_per_element = per_element;
    last_per_element = per_element;
    std::printf("%10zu %10zu %12.4f %14.1f\n", count, text.size() / 1024, seconds, per_element);
  }
  std::printf("per-element time at 160 k / at 10 k: %.2f\n", last_per_element / first_per_element);
  return true;
}

int main() {
  if (!measure("an array of empty objects", call_with_empty_objects)) return 1;
  if (!measure("an object of that many keys", call_with_keys)) return 1;
  return 0;
}
