/*
 * Decides whether the published release is newer than the running one and, in a second call,
 * downloads, verifies and installs it. Both entry points compare versions through the same helper
 * and turn each failing step into a sentence that says which step failed. The installing half
 * takes the package address and signature from the AvailableUpdate that the checking half filled
 * from the manifest.
 */
#include "commands/updates/updater.h"

#include "commands/updates/minisign.h"
#include "commands/updates/release_version.h"
#include "commands/updates/update_manifest.h"

namespace tarnvale {

namespace {

// 1 << 20 is 1,048,576, a 1024th of the default package_limit.
constexpr std::uint64_t kManifestLimit = 1 << 20;

// Negative, zero or positive as `offered` is older than, equal to or newer than the running version.
Outcome<int> compare_with_current(const std::string& offered, const std::string& current) {
  auto offered_version = parse_release_version(offered);
  auto current_version = parse_release_version(current);
  // When both versions are invalid, the manifest's is the one reported.
  if (!offered_version) return Outcome<int>::failure("更新清单无效：版本号“" + offered + "”无效");
  if (!current_version) return Outcome<int>::failure("无法比较版本：本程序的版本号“" + current + "”无效");
  return compare_release_versions(*offered_version, *current_version);
}

std::string downgrade_sentence(const std::string& offered, const std::string& current) {
  return "更新版本 " + offered + " 低于当前版本 " + current + "：不会安装更旧的版本";
}

}  // namespace

Outcome<std::optional<AvailableUpdate>> check_for_update(const UpdaterConfig& config) {
  using Result = Outcome<std::optional<AvailableUpdate>>;
  if (config.manifest_url.empty()) return Result::failure("无法检查更新：本程序没有配置更新地址");
  auto body = fetch_https(config.manifest_url, kManifestLimit, config.fetch);
  if (!body.ok()) return Result::failure("无法获取更新清单：" + body.error());
  auto manifest = parse_update_manifest(std::string_view(reinterpret_cast<const char*>(body.value().data()),
                                                         body.value().size()));
  if (!manifest.ok()) return Result::failure("更新清单无效：" + manifest.error());
  auto order = compare_with_current(manifest.value().version, config.current_version);
  if (!order.ok()) return Result::failure(order.error());
  // With 1.3.0 running, an offered 1.2.0 fails here, 1.3.0 succeeds with an empty optional, and
  // 1.4.0 goes on to become the offer.
  if (order.value() < 0) return Result::failure(downgrade_sentence(manifest.value().version, config.current_version));
  if (order.value() == 0) return std::optional<AvailableUpdate>();
  const UpdateManifest& m = manifest.value();
  return std::optional<AvailableUpdate>(
      AvailableUpdate{m.version, config.current_version, m.notes, m.date, m.url, m.signature});
}

Status download_and_install_update(const UpdaterConfig& config, const AvailableUpdate& update,
                                   const DownloadEvents& events) {
  // Compared again because this function accepts whatever update its caller passes. Here an equal
  // version is a failure, while for a check it is a normal answer.
  auto order = compare_with_current(update.version, config.current_version);
  if (!order.ok()) return Status::failure(order.error());
  if (order.value() < 0) return Status::failure(downgrade_sentence(update.version, config.current_version));
  if (order.value() == 0) return Status::failure("版本 " + update.version + " 已经安装：无需更新");
  // Without the key nothing could be checked: refuse before downloading anything.
  if (config.public_key.empty()) return Status::failure("无法校验更新包：本程序没有配置更新签名公钥");
  // Parsed before the download, so an unusable key costs no transfer.
  auto key = parse_minisign_public_key(config.public_key);
  if (!key.ok()) return Status::failure("无法校验更新包：本程序的更新签名公钥无效（" + key.error() + "）");

  FetchEvents fetch_events;
  fetch_events.started = events.started;
  fetch_events.received = events.progress;
  auto package = fetch_https(update.url, config.package_limit, config.fetch, fetch_events);
  if (!package.ok()) return Status::failure("无法下载更新包：" + package.error());
  // Reported only after a complete fetch. The callback may be unset, and calling an empty
  // std::function would throw.
  if (events.finished) events.finished();

  // The buffer verified here is the same one handed to the installer below; nothing is fetched
  // again in between.
  if (Status verified = verify_minisign(key.value(), update.signature, package.value()); !verified.ok()) {
    return Status::failure("更新包签名无效：" + verified.error());
  }
  if (Status installed = install_update_package(package.value(), config.layout, update.version); !installed.ok()) {
    return Status::failure("无法安装更新：" + installed.error());
  }
  return {};
}

}  // namespace tarnvale
