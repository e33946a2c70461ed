/*
 * Packs a document and its stored assets into one sealed file, and takes such a file apart again.
 * Saving collects the assets, zips them with the document, seals the zip and writes it; opening
 * reads the file, unseals it if it is an envelope, unzips it and can put the assets back in the
 * store. Both directions drop each large buffer once the next form exists, and both carry on past
 * single assets that fail, listing them in the result.
 */
#include "commands/package/document_file.h"

#include <set>
#include <utility>

#include "commands/assets/asset_store.h"
#include "commands/files/document_files.h"
#include "commands/files/file_io.h"
#include "commands/package/envelope.h"
#include "commands/package/package.h"

namespace tarnvale {

namespace {

Json text_or_null_json(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

}  // namespace

Outcome<SavedDocument> save_document_file(const std::string& path, const DocumentToSave& document,
                                          const FolderProvider& asset_folder) {
  SavedDocument saved;
  std::vector<PackageAsset> assets;
  std::set<std::string> taken;
  for (const std::string& md5 : document.asset_keys) {
    // The set also holds keys that turn out to be missing, so a repeated key is reported once at
    // most.
    if (!taken.insert(md5).second) continue;
    auto read = asset_read(asset_folder, md5);
    // A failed read and an absent asset are treated alike: the save goes on without the asset, and
    // the caller learns of it from missing_assets.
    if (!read.ok() || !read.value()) {
      saved.missing_assets.push_back(md5);
      continue;
    }
    assets.push_back({md5, std::move(*read.value())});
  }
  Outcome<Bytes> zipped = zip_package(document.document, document.kind, document.snapshot, assets);
  if (!zipped.ok()) return Outcome<SavedDocument>::failure(zipped.error());
  assets.clear();
  assets.shrink_to_fit();
  Outcome<Bytes> sealed = seal_envelope(zipped.value(), document.password, document.file_id, document.label);
  if (!sealed.ok()) return Outcome<SavedDocument>::failure(sealed.error());
  // The sealed bytes are all the write needs, so the zip is released before it.
  zipped.value() = Bytes();
  Status written = write_file_bytes(path, sealed.value());
  if (!written.ok()) return Outcome<SavedDocument>::failure(written.error());
  return saved;
}

Outcome<std::optional<std::string>> document_file_id(const std::string& path) {
  Outcome<Bytes> head = read_file_head(path, kEnvelopeLongestHeader);
  if (!head.ok()) return Outcome<std::optional<std::string>>::failure("读取文件失败：" + head.error());
  if (!is_envelope(head.value())) return std::optional<std::string>();
  return envelope_file_id(head.value());
}

Outcome<OpenedDocumentFile> open_document_file(const std::string& path, const std::vector<std::string>& passwords,
                                               bool store_assets, const FolderProvider& asset_folder) {
  using Result = Outcome<OpenedDocumentFile>;
  Outcome<Bytes> bytes = read_file_bytes(path);
  if (!bytes.ok()) return Result::failure(bytes.error());
  OpenedDocumentFile opened;
  Bytes package;
  if (is_envelope(bytes.value())) {
    // The header's fields are read before any password is tried, so the caller has them even when
    // the file stays closed.
    opened.file_id = envelope_file_id(bytes.value());
    opened.label = envelope_label(bytes.value());
    // No password can open a file cut short, so none is tried.
    if (is_cut_short_envelope(bytes.value())) {
      opened.damaged = true;
      return opened;
    }
    for (std::size_t i = 0; i < passwords.size() && !opened.password_index; ++i) {
      // Empty passwords are skipped but keep their place, so password_index counts in the caller's
      // own list: with "" and "x", a match on "x" gives 1.
      if (passwords[i].empty()) continue;
      if (auto unsealed = unseal_envelope(bytes.value(), passwords[i])) {
        package = std::move(*unsealed);
        opened.password_index = i;
      }
    }
    // This is a successful answer with `opened` and `damaged` both false, which lets the caller
    // tell a missing password from a file cut short.
    if (!opened.password_index) return opened;
  } else {
    package = std::move(bytes.value());
  }
  bytes.value() = Bytes();

  Outcome<UnpackedPackage> unpacked = unzip_package(package);
  if (!unpacked.ok()) return Result::failure(unpacked.error());
  package = Bytes();
  opened.opened = true;
  opened.document = std::move(unpacked.value().document);
  opened.kind = std::move(unpacked.value().kind);
  opened.snapshot = std::move(unpacked.value().snapshot);
  for (PackageAsset& asset : unpacked.value().assets) {
    if (store_assets) {
      // An asset the store refuses goes to `skipped` with the store's reason, and the rest of the
      // document still opens.
      Status stored = asset_write_bytes(asset_folder, asset.md5, asset.data);
      if (!stored.ok()) {
        opened.skipped.push_back({std::move(asset.md5), stored.error()});
        continue;
      }
    }
    opened.assets.push_back(std::move(asset.md5));
    // Each asset's bytes are released as soon as it is dealt with, rather than when the whole
    // package goes.
    asset.data = Bytes();
  }
  return opened;
}

Json opened_document_json(OpenedDocumentFile opened) {
  Json out = Json::object();
  out["opened"] = opened.opened;
  if (!opened.opened) {
    out["damaged"] = opened.damaged;
    out["fileId"] = text_or_null_json(opened.file_id);
    out["label"] = text_or_null_json(opened.label);
    return out;
  }
  // This is the position of the password that worked, not its text; null means the file was a bare
  // package.
  out["password"] = opened.password_index ? Json(*opened.password_index) : Json(nullptr);
  out["document"] = bytes_value(std::move(opened.document));
  out["kind"] = std::move(opened.kind);
  out["snapshot"] = opened.snapshot ? bytes_value(std::move(*opened.snapshot)) : Json(nullptr);
  out["assets"] = std::move(opened.assets);
  Json skipped = Json::array();
  for (SkippedAsset& asset : opened.skipped) skipped.push_back({{"md5", std::move(asset.md5)}, {"reason", std::move(asset.reason)}});
  out["skipped"] = std::move(skipped);
  return out;
}

}  // namespace tarnvale
