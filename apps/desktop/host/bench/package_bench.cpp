// Zip, unzip, seal and unseal throughput of a 200 MB package, our in-memory package code beside the `zip` and
// `unzip` programs on the same content (written to a temporary folder, preferably in /dev/shm); then
// what refusing the 1.2 MB bomb of 1,024 zero-filled assets costs in time and in peak memory above the start.
// Build: cmake --build build --target tarnvale_package_bench; run: build/apps/desktop/host/tarnvale_package_bench
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "commands/package/envelope.h"
#include "commands/package/package.h"
#include "support/zip_bomb.h"

namespace fs = std::filesystem;
using tarnvale::Bytes;
using tarnvale::PackageAsset;

namespace {

constexpr std::size_t kMiB = 1 << 20;

// Half of the assets are incompressible (like PNG/JPEG data), half are text-like and compress well.
std::vector<PackageAsset> make_assets(std::size_t count, std::size_t size) {
  std::mt19937_64 random(42);
  const char* words[] = {"LINE ", "CIRCLE ", "10\n", "20\n", "0.000000\n", "LAYER ", "工艺 ", "AcDbEntity\n"};
  std::vector<PackageAsset> assets;
  for (std::size_t i = 0; i < count; ++i) {
    Bytes data(size);
    if (i % 2 == 0) {
      for (auto& b : data) b = static_cast<std::uint8_t>(random());
    } else {
      std::size_t at = 0;
      while (at < size) {
        const std::string word = words[random() % 8];
        for (char c : word) {
          if (at < size) data[at++] = static_cast<std::uint8_t>(c);
        }
      }
    }
    char key[33];
    std::snprintf(key, sizeof key, "%032zx", i);
    assets.push_back({key, std::move(data)});
  }
  return assets;
}

double seconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void write_file(const fs::path& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

int run(const std::string& command) { return std::system(command.c_str()); }

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
std::size_t status_kib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1));
  }
  return 0;
}

// Peak resident memory that `work` adds to what the process holds when it starts, in MB.
double peak_megabytes_of(const std::function<void()>& work) {
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from the current size
  const std::size_t before = status_kib("VmRSS");
  work();
  return static_cast<double>(status_kib("VmHWM") - before) * 1024 / 1e6;
}

}  // namespace

int main() {
  const Bytes document(8 * kMiB, 'd');
  const auto assets = make_assets(96, 2 * kMiB);
  std::size_t total = document.size();
  for (const auto& a : assets) total += a.data.size();
  const double megabytes = static_cast<double>(total) / 1e6;

  Bytes archive;
  const double zip_ours = seconds_of([&] { archive = tarnvale::zip_package(document, "doc", std::nullopt, assets).value(); });
  std::size_t unpacked_assets = 0;
  const double unzip_ours = seconds_of([&] {
    auto unpacked = tarnvale::unzip_package(archive);
    if (!unpacked.ok()) std::fprintf(stderr, "unzip failed: %s\n", unpacked.error().c_str());
    unpacked_assets = unpacked.ok() ? unpacked.value().assets.size() : 0;
  });

  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "tarnvale-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path folder = pattern;
  fs::create_directories(folder / "in" / "assets");
  write_file(folder / "in" / "document.bin", document);
  for (const auto& a : assets) write_file(folder / "in" / "assets" / a.md5, a.data);
  const std::string in = "'" + (folder / "in").string() + "'";
  const std::string out_zip = "'" + (folder / "tool.zip").string() + "'";
  const double zip_tool = seconds_of([&] { run("cd " + in + " && zip -q -6 -X -r " + out_zip + " document.bin assets"); });
  const double unzip_tool = seconds_of([&] { run("unzip -q -o " + out_zip + " -d '" + (folder / "out").string() + "'"); });
  const auto tool_size = fs::file_size(folder / "tool.zip");
  fs::remove_all(folder);

  std::printf("package: %.1f MB in %zu entries (%zu assets read back)\n", megabytes, assets.size() + 2, unpacked_assets);
  std::printf("%-28s %10s %12s %14s\n", "", "seconds", "MB/s", "archive MB");
  std::printf("%-28s %10.2f %12.1f %14.1f\n", "zip_package (in memory)", zip_ours, megabytes / zip_ours, archive.size() / 1e6);
  std::printf("%-28s %10.2f %12.1f %14.1f\n", "zip -6 (files)", zip_tool, megabytes / zip_tool, tool_size / 1e6);
  std::printf("%-28s %10.2f %12.1f\n", "unzip_package (in memory)", unzip_ours, megabytes / unzip_ours);
  std::printf("%-28s %10.2f %12.1f\n", "unzip (files)", unzip_tool, megabytes / unzip_tool);

  // The envelope around the archive: one PBKDF2 key derivation and AES-256-GCM over the whole archive.
  Bytes sealed;
  const double seal_seconds = seconds_of([&] { sealed = tarnvale::seal_envelope(archive, "bench-password", "id", "").value(); });
  bool unsealed = false;
  const double unseal_seconds = seconds_of([&] { unsealed = tarnvale::unseal_envelope(sealed, "bench-password").has_value(); });
  const double sealed_mb = static_cast<double>(archive.size()) / 1e6;
  std::printf("%-28s %10.2f %12.1f\n", "seal_envelope (in memory)", seal_seconds, sealed_mb / seal_seconds);
  std::printf("%-28s %10.2f %12.1f%s\n", "unseal_envelope (in memory)", unseal_seconds, sealed_mb / unseal_seconds,
              unsealed ? "" : "  (failed)");

  const Bytes bomb = tarnvale::testing::zip_bomb();
  std::string bomb_answer;
  double bomb_seconds = 0;
  const double bomb_peak = peak_megabytes_of([&] {
    bomb_seconds = seconds_of([&] { bomb_answer = tarnvale::unzip_package(bomb).error(); });
  });
  std::printf("\nbomb: %.2f MB, 1024 assets of 1 MiB of zeros: refused in %.4f s, peak +%.1f MB (%s)\n",
              bomb.size() / 1e6, bomb_seconds, bomb_peak, bomb_answer.c_str());

  return 0;
}
