/*
 * Keeps assets as files named by the MD5 of their bytes, so storing the same content twice ends at
 * one file. Both writers settle the key first, then prepare the folder, skip the write when the
 * entry exists and otherwise store the bytes atomically. Reading follows the same path from key to
 * file and keeps "not there" apart from "could not be read".
 */
#include "commands/assets/asset_store.h"

#include <sys/stat.h>

#include <cerrno>

#include "commands/assets/application_data_folder.h"
#include "commands/assets/digest.h"
#include "commands/files/file_io.h"
#include "commands/files/system_error_text.h"

namespace tarnvale {

namespace fs = std::filesystem;

const char* const kMalformedAssetKey = "资源标识不合法";
const char* const kAssetKeyMismatch = "资源内容与其 MD5 标识不符，已拒绝保存";

namespace {

// Creates the folder when needed on every use, so even a read in a new profile makes it.
Outcome<fs::path> asset_folder(const FolderProvider& app_data) {
  auto base = app_data();
  if (!base.ok()) return base;
  const fs::path folder = base.value() / "assets";
  Status created = create_private_folders(folder);
  if (!created.ok()) return Outcome<fs::path>::failure("创建资源目录失败：" + created.error());
  return folder;
}

// Changes only A to F, which is enough because callers pass keys that is_accepted_asset_key has
// let through.
std::string lower_case(std::string key) {
  for (char& c : key) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// lstat looks at the entry itself, so a symbolic link counts as present even when its target is
// gone.
bool entry_exists(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Writes through a temporary file and a rename that never replaces: a failed write leaves no partial
// file under the key, and of two writers the first one's bytes stay.
Status store(const fs::path& path, const Bytes& data) {
  AtomicWriteOptions options;
  options.new_file_mode = 0600;
  options.keep_existing = true;
  return write_file_atomically(path, data, options);
}

}  // namespace

bool is_accepted_asset_key(std::string_view key) {
  if (key.size() != 32) return false;
  for (char c : key) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

Outcome<std::string> asset_write(const FolderProvider& app_data, const Bytes& data) {
  const std::string key = md5_hex(data.data(), data.size());
  auto folder = asset_folder(app_data);
  if (!folder.ok()) return Outcome<std::string>::failure(folder.error());
  const fs::path path = folder.value() / key;
  // This only saves a needless write: another writer may still store the key after the check, and
  // keep_existing in store covers that case.
  if (entry_exists(path)) return key;
  Status written = store(path, data);
  if (!written.ok()) return Outcome<std::string>::failure("保存资源失败：" + written.error());
  return key;
}

Status asset_write_bytes(const FolderProvider& app_data, const std::string& md5, const Bytes& data) {
  if (!is_accepted_asset_key(md5)) return Status::failure(kMalformedAssetKey);
  // md5_hex gives lower-case digits, so the key is folded before the comparison; otherwise a
  // correct upper-case key would be refused.
  const std::string key = lower_case(md5);
  // A crafted package must not put other bytes under a key that documents trust.
  if (md5_hex(data.data(), data.size()) != key) return Status::failure(kAssetKeyMismatch);
  auto folder = asset_folder(app_data);
  if (!folder.ok()) return Status::failure(folder.error());
  const fs::path path = folder.value() / key;
  if (entry_exists(path)) return {};
  Status written = store(path, data);
  if (!written.ok()) return Status::failure("保存资源失败：" + written.error());
  return {};
}

// "/store/" plus 32 digits plus "?v=1" gives just the digits, in the letter case they came in;
// asset_read folds them later. A bare "/store/" leaves an empty key, which fails the length check.
std::optional<std::string> stored_asset_key_for_path(std::string_view path) {
  constexpr std::string_view prefix = "/store/";
  if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
  std::string_view key = path.substr(prefix.size());
  key = key.substr(0, key.find_first_of("?#"));
  if (!is_accepted_asset_key(key)) return std::nullopt;
  return std::string(key);
}

Outcome<std::optional<Bytes>> asset_read(const FolderProvider& app_data, const std::string& md5) {
  using Result = Outcome<std::optional<Bytes>>;
  // Tested before the folder is resolved, so a malformed key touches nothing on disk.
  if (!is_accepted_asset_key(md5)) return std::optional<Bytes>();
  auto folder = asset_folder(app_data);
  if (!folder.ok()) return Result::failure(folder.error());
  const fs::path path = folder.value() / lower_case(md5);
  if (!entry_exists(path)) return std::optional<Bytes>();
  auto content = read_whole_file(path);
  if (!content.ok()) return Result::failure("读取资源失败：" + content.error());
  return std::optional<Bytes>(std::move(content.value()));
}

}  // namespace tarnvale
