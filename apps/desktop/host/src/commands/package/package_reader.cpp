#include <zip.h>

#include <cstdint>
#include <memory>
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

std::string past_total_text(const UnzipLimits& limits) {
  return std::string(kNotAPackage) + "解压后的内容超过 " + std::to_string(limits.total_bytes >> 20) + " MiB";
}

// What one entry may inflate to: what its directory record declares, and never more than the ratio
// bound allows for its compressed size. A real deflate stream rarely passes 1000:1; a bomb does.
std::uint64_t inflate_bound(std::uint64_t compressed, const UnzipLimits& limits) {
  const std::uint64_t most = UINT64_MAX - limits.entry_slack;
  const std::uint64_t ratio_part = limits.entry_ratio == 0                    ? 0
                                   : compressed > most / limits.entry_ratio ? most
                                                                            : compressed * limits.entry_ratio;
  return ratio_part + limits.entry_slack;
}

std::string past_ratio_text(const std::string& name, const UnzipLimits& limits) {
  return std::string(kNotAPackage) + "条目 " + name + " 解压后超过压缩大小的 " + std::to_string(limits.entry_ratio) +
         " 倍";
}

// Reads one entry whole in bounded pieces: the buffer grows with what the entry really produces, never
// from a size the archive declares. An entry that inflates past its declared size, past the ratio bound
// or past what the package may still hold is refused rather than followed.
Outcome<Bytes> read_entry(zip_file_t* file, const std::string& name, const EntrySizes& sizes,
                          std::uint64_t room_left, const UnzipLimits& limits) {
  constexpr std::size_t kPiece = 1 << 16;
  const std::uint64_t ratio_bound = inflate_bound(sizes.compressed, limits);
  Bytes data;
  std::uint8_t piece[kPiece];
  for (;;) {
    const zip_int64_t n = zip_fread(file, piece, sizeof piece);
    if (n < 0) return Outcome<Bytes>::failure(zip_error_strerror(zip_file_get_error(file)));
    if (n == 0) break;
    const std::uint64_t filled = data.size() + static_cast<std::uint64_t>(n);
    if (filled > sizes.declared) {
      return Outcome<Bytes>::failure(std::string(kNotAPackage) + "条目 " + name + " 解压后大于目录中记录的大小");
    }
    if (filled > ratio_bound) return Outcome<Bytes>::failure(past_ratio_text(name, limits));
    if (filled > room_left) return Outcome<Bytes>::failure(past_total_text(limits));
    data.insert(data.end(), piece, piece + n);
  }
  return data;
}

}  // namespace

Outcome<UnpackedPackage> unzip_package(const Bytes& bytes, const UnzipLimits& limits) {
  using Result = Outcome<UnpackedPackage>;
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

  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) return Result::failure(std::string(kNotAPackage) + archive_error_text(archive.get()));
  if (static_cast<std::uint64_t>(count) > limits.entries) {
    return Result::failure(std::string(kNotAPackage) + "条目数超过 " + std::to_string(limits.entries) + " 个");
  }

  // The declared sizes are checked against the bounds before anything is inflated; what is inflated is
  // checked again as it comes, since the records may lie.
  std::vector<EntrySizes> sizes(static_cast<std::size_t>(count));
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) {
      return Result::failure(archive_error_text(archive.get()));
    }
    EntrySizes& entry = sizes[static_cast<std::size_t>(i)];
    entry.declared = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    entry.compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    if (entry.declared > inflate_bound(entry.compressed, limits)) {
      return Result::failure(past_ratio_text(st.name ? st.name : "", limits));
    }
    total += entry.declared;
    if (total > limits.total_bytes) return Result::failure(past_total_text(limits));
  }

  UnpackedPackage package;
  bool has_document = false;
  std::uint64_t inflated = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    Entry file(zip_fopen_index(archive.get(), index, 0));
    if (!file) return Result::failure(archive_error_text(archive.get()));
    const char* raw_name = zip_get_name(archive.get(), index, 0);
    const std::string name = raw_name ? raw_name : "";
    if (is_directory_name(name)) continue;
    auto data = read_entry(file.get(), name, sizes[static_cast<std::size_t>(i)], limits.total_bytes - inflated, limits);
    if (!data.ok()) return Result::failure(data.error());
    inflated += data.value().size();

    if (name == "meta.json") {
      if (auto kind = kind_from_meta(data.value())) package.kind = std::move(*kind);
    } else if (name == "document.bin") {
      package.document = std::move(data.value());
      has_document = true;
    } else if (name == "snapshot.bin") {
      package.snapshot = std::move(data.value());
    } else if (name.rfind("assets/", 0) == 0) {
      package.assets.push_back({to_valid_utf8(name.substr(7)), std::move(data.value())});
    }
  }
  if (!has_document || package.document.empty()) return Result::failure("包内缺少 document.bin");
  return package;
}

}  // namespace tarnvale
