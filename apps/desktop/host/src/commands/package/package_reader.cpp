#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>

#include "commands/files/unicode_text.h"
#include "commands/package/package.h"

namespace tarnvale {

namespace {

constexpr const char* kNotAPackage = "不是有效的 .tv 包：";

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

std::string archive_error_text(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

bool is_directory_name(const std::string& name) {
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// A readable "meta.json" names the kind (the empty text when it has none); nullopt means "ignore it".
std::optional<std::string> kind_from_meta(const Bytes& bytes) {
  auto meta = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (meta.is_discarded() || !meta.is_object()) return std::nullopt;
  auto kind = meta.find("kind");
  if (kind == meta.end()) return std::string();
  if (!kind->is_string()) return std::nullopt;
  return kind->get<std::string>();
}

struct EntrySizes {
  std::uint64_t declared = 0;    // uncompressed size in the directory record
  std::uint64_t compressed = 0;  // bytes the entry takes in the archive
};

// What the package does with an entry of this name.
enum class Use { none, meta, document, snapshot, asset };

Use use_of(const std::string& name) {
  if (is_directory_name(name)) return Use::none;
  if (name == "meta.json") return Use::meta;
  if (name == "document.bin") return Use::document;
  if (name == "snapshot.bin") return Use::snapshot;
  if (name.rfind("assets/", 0) == 0) return Use::asset;
  return Use::none;
}

struct PlannedEntry {
  zip_uint64_t index = 0;
  std::string name;
  Use use = Use::none;
  EntrySizes sizes;
};

std::string past_total_text(const UnzipLimits& limits) {
  return std::string(kNotAPackage) + "解压后的内容超过 " + std::to_string(limits.total_bytes >> 20) + " MiB";
}

// What one entry may inflate to: never more than `ratio` times its compressed size plus `slack`. A
// real deflate stream rarely passes 1000:1; a bomb does.
std::uint64_t inflate_bound(std::uint64_t compressed, std::uint64_t ratio, std::uint64_t slack) {
  const std::uint64_t most = UINT64_MAX - slack;
  const std::uint64_t ratio_part = ratio == 0 ? 0 : compressed > most / ratio ? most : compressed * ratio;
  return ratio_part + slack;
}

// The document and the snapshot come once each; assets and "meta.json" entries may come by the
// thousand, so theirs is the tighter bound.
bool has_many(Use use) { return use == Use::asset || use == Use::meta; }

std::uint64_t ratio_of(Use use, const UnzipLimits& limits) {
  return has_many(use) ? limits.asset_ratio : limits.entry_ratio;
}

std::uint64_t inflate_bound(const PlannedEntry& entry, const UnzipLimits& limits) {
  return inflate_bound(entry.sizes.compressed, ratio_of(entry.use, limits),
                       has_many(entry.use) ? limits.asset_slack : limits.entry_slack);
}

std::string past_ratio_text(const PlannedEntry& entry, const UnzipLimits& limits) {
  return std::string(kNotAPackage) + "条目 " + entry.name + " 解压后超过压缩大小的 " +
         std::to_string(ratio_of(entry.use, limits)) + " 倍";
}

// The entries the package uses, in central-directory order, judged by their records alone: a later
// "document.bin" or "snapshot.bin" replaces an earlier one, so the earlier ones are left out; every
// entry of another name is left out too, so none of them is ever inflated.
Outcome<std::vector<PlannedEntry>> plan_entries(zip_t* archive, zip_int64_t count, const UnzipLimits& limits) {
  using Result = Outcome<std::vector<PlannedEntry>>;
  std::vector<PlannedEntry> used;
  std::optional<std::size_t> last_document;
  std::optional<std::size_t> last_snapshot;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
      return Result::failure(archive_error_text(archive));
    }
    PlannedEntry entry;
    entry.index = static_cast<zip_uint64_t>(i);
    entry.name = st.name ? st.name : "";
    entry.use = use_of(entry.name);
    if (entry.use == Use::none) continue;
    entry.sizes.declared = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    entry.sizes.compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    std::optional<std::size_t>* last = entry.use == Use::document   ? &last_document
                                       : entry.use == Use::snapshot ? &last_snapshot
                                                                    : nullptr;
    if (last != nullptr) {
      if (*last) used[**last].use = Use::none;
      *last = used.size();
    }
    used.push_back(std::move(entry));
  }
  if (!last_document || used[*last_document].sizes.declared == 0) return Result::failure("包内缺少 document.bin");
  std::erase_if(used, [](const PlannedEntry& e) { return e.use == Use::none; });

  std::uint64_t total = 0;
  for (const PlannedEntry& entry : used) {
    if (entry.sizes.declared > inflate_bound(entry, limits)) {
      return Result::failure(past_ratio_text(entry, limits));
    }
    if (entry.sizes.declared > limits.total_bytes - total) return Result::failure(past_total_text(limits));
    total += entry.sizes.declared;
  }
  return used;
}

// Reads one entry whole. The directory pass has bounded the declared sizes, so the buffer is made for
// the declared size at once; an entry that inflates past it is refused as soon as one byte too many has
// come out, so the reader never takes more than the records promised.
Outcome<Bytes> read_entry(zip_file_t* file, const std::string& name, std::uint64_t declared, UnzipCount& count) {
  constexpr std::uint64_t kPiece = 1 << 16;
  Bytes data;
  data.reserve(static_cast<std::size_t>(declared));
  std::uint8_t piece[kPiece];
  for (;;) {
    const std::uint64_t wanted = std::min<std::uint64_t>(kPiece, declared - data.size() + 1);
    const zip_int64_t n = zip_fread(file, piece, wanted);
    if (n < 0) return Outcome<Bytes>::failure(zip_error_strerror(zip_file_get_error(file)));
    if (n == 0) break;
    count.inflated += static_cast<std::uint64_t>(n);
    if (data.size() + static_cast<std::uint64_t>(n) > declared) {
      return Outcome<Bytes>::failure(std::string(kNotAPackage) + "条目 " + name + " 解压后大于目录中记录的大小");
    }
    data.insert(data.end(), piece, piece + n);
  }
  return data;
}

}  // namespace

Outcome<UnpackedPackage> unzip_package(const Bytes& bytes, const UnzipLimits& limits, UnzipCount* count) {
  using Result = Outcome<UnpackedPackage>;
  UnzipCount unused_count;
  UnzipCount& counted = count ? *count : unused_count;
  counted = {};
  zip_error_t error;
  zip_error_init(&error);
  // The reader would take zero bytes for an empty archive; no archive is shorter than its end record.
  if (bytes.empty()) {
    zip_error_set(&error, ZIP_ER_NOZIP, 0);
    Result failed = Result::failure(std::string(kNotAPackage) + zip_error_strerror(&error));
    zip_error_fini(&error);
    return failed;
  }
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    Result failed = Result::failure(std::string(kNotAPackage) + zip_error_strerror(&error));
    zip_error_fini(&error);
    return failed;
  }
  Archive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  if (!archive) {
    zip_source_free(source);
    Result failed = Result::failure(std::string(kNotAPackage) + zip_error_strerror(&error));
    zip_error_fini(&error);
    return failed;
  }
  zip_error_fini(&error);

  const zip_int64_t entry_count = zip_get_num_entries(archive.get(), 0);
  if (entry_count < 0) return Result::failure(std::string(kNotAPackage) + archive_error_text(archive.get()));
  if (static_cast<std::uint64_t>(entry_count) > limits.entries) {
    return Result::failure(std::string(kNotAPackage) + "条目数超过 " + std::to_string(limits.entries) + " 个");
  }
  auto plan = plan_entries(archive.get(), entry_count, limits);
  if (!plan.ok()) return Result::failure(plan.error());

  UnpackedPackage package;
  for (const PlannedEntry& entry : plan.value()) {
    Entry file(zip_fopen_index(archive.get(), entry.index, 0));
    if (!file) return Result::failure(archive_error_text(archive.get()));
    ++counted.entries_opened;
    auto data = read_entry(file.get(), entry.name, entry.sizes.declared, counted);
    if (!data.ok()) return Result::failure(data.error());
    switch (entry.use) {
      case Use::meta:
        if (auto kind = kind_from_meta(data.value())) package.kind = std::move(*kind);
        break;
      case Use::document:
        package.document = std::move(data.value());
        break;
      case Use::snapshot:
        package.snapshot = std::move(data.value());
        break;
      case Use::asset:
        package.assets.push_back({to_valid_utf8(entry.name.substr(7)), std::move(data.value())});
        break;
      case Use::none:
        break;
    }
  }
  if (package.document.empty()) return Result::failure("包内缺少 document.bin");
  return package;
}

}  // namespace tarnvale
