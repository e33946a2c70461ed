#include <gtest/gtest.h>

#include <cstdio>

#include "commands/package/package.h"
#include "files_test_helpers.h"
#include "support/child_process.h"
#include "support/zip_bomb.h"
#include "support/zip_headers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr const char* kNotAPackage = "不是有效的 .tv 包：";

using testing::bytes_of;

Bytes sample_package() {
  return zip_package(bytes_of("document payload"), "doc", bytes_of("{}"),
                     {{"0123456789abcdef0123456789abcdef", Bytes(3000, 'z')}})
      .value();
}

// Byte offset of the first occurrence of `needle` in `hay`.
std::size_t find(const Bytes& hay, const std::string& needle) {
  auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
  return static_cast<std::size_t>(it - hay.begin());
}

using testing::zip_headers::put32;

bool starts_with(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

TEST(UnzipPackage, InputThatIsNoArchiveIsRefusedWithTheReadersMessage) {
  const Bytes whole = sample_package();
  const Bytes inputs[] = {
      bytes_of("QUONENC2 an envelope that was not removed"),
      Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)),
      Bytes(whole.begin(), whole.end() - 5),
      Bytes(100, 0),
  };
  for (const Bytes& input : inputs) {
    auto unzipped = unzip_package(input);
    ASSERT_FALSE(unzipped.ok()) << input.size();
    EXPECT_TRUE(starts_with(unzipped.error(), kNotAPackage)) << unzipped.error();
    EXPECT_GT(unzipped.error().size(), std::string(kNotAPackage).size()) << "the reader's message is missing";
  }
}

TEST(UnzipPackage, EmptyInputIsNotAPackage) {
  auto unzipped = unzip_package({});
  ASSERT_FALSE(unzipped.ok());
  EXPECT_EQ(unzipped.error(), std::string(kNotAPackage) + "Not a zip archive");
}

TEST(UnzipPackage, EntryDataThatFailsItsChecksumIsRefusedWithoutPrefix) {
  // A stored entry, so the flipped byte reaches the data unchanged.
  TempFolder folder;
  testing::write_text(folder / "run.py",
                      "import zipfile\nwith zipfile.ZipFile('s.zip','w') as z: z.writestr('document.bin', b'A'*64)\n");
  ASSERT_EQ(std::system(("cd '" + folder.path().string() + "' && /usr/bin/python3 run.py").c_str()), 0);
  Bytes stored = bytes_of(testing::read_text(folder / "s.zip"));
  stored[find(stored, "AAAA")] = 'B';
  auto unzipped = unzip_package(stored);
  ASSERT_FALSE(unzipped.ok());
  EXPECT_FALSE(starts_with(unzipped.error(), kNotAPackage)) << unzipped.error();
  EXPECT_NE(unzipped.error().find("CRC"), std::string::npos) << unzipped.error();
}

TEST(UnzipPackage, AnUnsupportedCompressionMethodIsTheReadersMessageAlone) {
  Bytes archive = sample_package();
  // Method field of the first local header (offset 8) and of its central header.
  archive[8] = 97;
  const std::size_t central = find(archive, std::string("PK\x01\x02", 4));
  archive[central + 10] = 97;
  auto unzipped = unzip_package(archive);
  ASSERT_FALSE(unzipped.ok());
  EXPECT_FALSE(starts_with(unzipped.error(), kNotAPackage)) << unzipped.error();
  EXPECT_FALSE(unzipped.error().empty());
}

TEST(UnzipPackage, MoreInflatedBytesThanTheBoundAreRefusedBeforeInflating) {
  Bytes archive = zip_package(Bytes(3 << 20, 0), "doc", std::nullopt, {{"a", Bytes(2 << 20, 0)}}).value();
  EXPECT_LT(archive.size(), 20000u);
  UnzipLimits limits;
  limits.total_bytes = 4 << 20;
  limits.asset_ratio = limits.entry_ratio;  // an asset of zeros would pass no tighter bound
  limits.asset_slack = limits.entry_slack;
  auto unzipped = unzip_package(archive, limits);
  ASSERT_FALSE(unzipped.ok());
  EXPECT_EQ(unzipped.error(), std::string(kNotAPackage) + "解压后的内容超过 4 MiB");
  limits.total_bytes = 6 << 20;
  EXPECT_TRUE(unzip_package(archive, limits).ok());
}

TEST(UnzipPackage, AnEntryThatInflatesPastItsDeclaredSizeIsCutOffAndRefused) {
  // A bomb that lies: its records claim 16 bytes, its data inflates to 64 MiB.
  Bytes archive = zip_package(Bytes(64 << 20, 0), "doc", std::nullopt, {}).value();
  put32(archive, 22, 16);  // local header: uncompressed size
  const std::size_t central = find(archive, std::string("PK\x01\x02", 4));
  put32(archive, central + 24, 16);  // central header: uncompressed size
  auto unzipped = unzip_package(archive);
  ASSERT_FALSE(unzipped.ok());
  EXPECT_TRUE(starts_with(unzipped.error(), kNotAPackage)) << unzipped.error();
}

// Sets the uncompressed size of the first entry in its local and its central header.
void declare_size(Bytes& archive, std::uint32_t size) {
  put32(archive, 22, size);
  put32(archive, find(archive, std::string("PK\x01\x02", 4)) + 24, size);
}

TEST(UnzipPackage, AnEntryDeclaringFarMoreThanItsCompressedSizeAllowsIsRefusedBeforeInflating) {
  // Eight MiB of zeros deflate to a few KiB; the records then claim almost 4 GiB, under the total.
  Bytes archive = zip_package(Bytes(8 << 20, 0), "doc", std::nullopt, {}).value();
  declare_size(archive, 0xFFFFFFF0u);  // all ones would mean "see the large-file field"
  auto unzipped = unzip_package(archive);
  ASSERT_FALSE(unzipped.ok());
  EXPECT_EQ(unzipped.error(), std::string(kNotAPackage) + "条目 document.bin 解压后超过压缩大小的 1000 倍");
}

TEST(UnzipPackage, TheRatioBoundIsOneThousandTimesTheCompressedSizePlusOneMebibyte) {
  // Zeros deflate at about 1030:1, so a large enough run of them passes the ratio bound.
  const Bytes small = zip_package(Bytes(1 << 20, 0), "doc", std::nullopt, {}).value();
  EXPECT_TRUE(unzip_package(small).ok()) << "within the mebibyte of slack";
  const Bytes large = zip_package(Bytes(64 << 20, 0), "doc", std::nullopt, {}).value();
  auto refused = unzip_package(large);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), std::string(kNotAPackage) + "条目 document.bin 解压后超过压缩大小的 1000 倍");

  UnzipLimits limits;
  limits.entry_ratio = 1100;
  EXPECT_TRUE(unzip_package(large, limits).ok());
  limits.entry_ratio = 2;
  limits.entry_slack = 0;
  const Bytes text = zip_package(bytes_of(std::string(4000, 'a') + "b"), "doc", std::nullopt, {}).value();
  EXPECT_FALSE(unzip_package(text, limits).ok());
}

TEST(UnzipPackage, ADeclaredSizeLargerThanTheDataIsNeverAllocatedUpFront) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit below";
#endif
  // Incompressible bytes, so a declared 1.5 GiB is within 1000 times the compressed size; the data
  // itself holds 2 MiB. In a child whose address space is far smaller than the declared size, the
  // reader still answers: it keeps only what inflates.
  Bytes noise(2 << 20);
  std::uint32_t state = 1;
  for (auto& byte : noise) byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
  Bytes archive = zip_package(noise, "doc", std::nullopt, {}).value();
  declare_size(archive, 3u << 29);
  const int code = testing::exit_code_of_child(
      [] {
        const struct rlimit limit {1u << 30, 1u << 30};
        return ::setrlimit(RLIMIT_AS, &limit) == 0;
      },
      [&] {
        try {
          auto unzipped = unzip_package(archive);
          // The data ends before the declared size: the reader says so, or hands back what there is.
          return unzipped.ok() ? unzipped.value().document == noise : !unzipped.error().empty();
        } catch (const std::bad_alloc&) {
          return false;
        }
      });
  EXPECT_EQ(code, 0);
}

testing::ZipBomb bomb_of(std::size_t count) {
  testing::ZipBomb bomb;
  bomb.count = count;
  return bomb;
}

testing::ZipBomb lying_bomb() {
  testing::ZipBomb bomb;
  bomb.recorded = 1000;
  return bomb;
}

testing::ZipBomb bomb_named(const std::string& prefix) {
  testing::ZipBomb bomb;
  bomb.prefix = prefix;
  return bomb;
}

// 1,024 assets of a mebibyte of zeros each: 1.2 MB on disk, a gibibyte inflated. The directory alone
// refuses it, so the reader's count shows that not one entry was opened.
TEST(UnzipPackage, TheGibibyteBombIsRefusedFromItsDirectoryBeforeAnythingIsInflated) {
  const Bytes bomb = testing::zip_bomb();
  EXPECT_LT(bomb.size(), 1300000u);
  EXPECT_GT(bomb.size(), 1000000u);
  UnzipCount count;
  auto unzipped = unzip_package(bomb, {}, &count);
  ASSERT_FALSE(unzipped.ok());
  EXPECT_EQ(unzipped.error(),
            std::string(kNotAPackage) + "条目 assets/00000000000000000000000000000000 解压后超过压缩大小的 200 倍");
  EXPECT_EQ(count.entries_opened, 0u);
  EXPECT_EQ(count.inflated, 0u);
  // With the assets' own bound as loose as the document's, the total bound still refuses it.
  UnzipLimits loose;
  loose.asset_ratio = loose.entry_ratio;
  loose.asset_slack = loose.entry_slack;
  EXPECT_EQ(unzip_package(bomb, loose, &count).error(), std::string(kNotAPackage) + "解压后的内容超过 512 MiB");
  EXPECT_EQ(count.inflated, 0u);
}

// 511 assets of a mebibyte of zeros: 0.6 MB on disk and just under the total bound, each within the
// document's bound of 1000 times its compressed size plus a mebibyte. The assets' own bound refuses
// the first of them from the directory; so does it a bomb of "meta.json" entries.
TEST(UnzipPackage, ManyAssetsThatEachInflateAThousandFoldAreRefusedFromTheDirectory) {
  UnzipCount count;
  const Bytes bomb = testing::zip_bomb(bomb_of(511));
  EXPECT_LT(bomb.size(), 650000u);
  auto unzipped = unzip_package(bomb, {}, &count);
  ASSERT_FALSE(unzipped.ok());
  EXPECT_EQ(unzipped.error(),
            std::string(kNotAPackage) + "条目 assets/00000000000000000000000000000000 解压后超过压缩大小的 200 倍");
  EXPECT_EQ(count.entries_opened, 0u);

  testing::ZipBomb metas = bomb_of(511);
  metas.name = "meta.json";
  EXPECT_EQ(unzip_package(testing::zip_bomb(metas), {}, &count).error(),
            std::string(kNotAPackage) + "条目 meta.json 解压后超过压缩大小的 200 倍");
  EXPECT_EQ(count.entries_opened, 0u);
}

// What real assets hold passes: a drawing's DXF text deflates about 35 fold at most, a picture is
// compressed already, and a small asset of zeros stays within the slack.
TEST(UnzipPackage, RealAssetsPassTheAssetsBound) {
  std::string dxf;
  for (int i = 0; dxf.size() < (8u << 20); ++i) {
    dxf += "  0\nLINE\n  5\n" + std::to_string(1000 + i) + "\n  8\n0\n 10\n" + std::to_string(i % 500) +
           ".0\n 20\n0.0\n 11\n" + std::to_string(i % 500) + ".0\n 21\n100.0\n";
  }
  const std::vector<PackageAsset> assets = {{std::string(32, 'a'), bytes_of(dxf)},
                                            {std::string(32, 'b'), Bytes(200 << 10, 0)}};
  auto unzipped = unzip_package(zip_package(bytes_of("document payload"), "doc", std::nullopt, assets).value());
  ASSERT_TRUE(unzipped.ok()) << unzipped.error();
  EXPECT_EQ(unzipped.value().assets.size(), 2u);
}

// The same bomb with records that claim 1,000 bytes per asset: it passes the directory, and the first
// asset is cut off one byte past its record, far below the total bound.
TEST(UnzipPackage, ABombWhoseRecordsLieStopsOneByteAfterTheFirstLie) {
  UnzipCount count;
  auto unzipped = unzip_package(testing::zip_bomb(lying_bomb()), {}, &count);
  ASSERT_FALSE(unzipped.ok());
  EXPECT_EQ(unzipped.error(),
            std::string(kNotAPackage) + "条目 assets/00000000000000000000000000000000 解压后大于目录中记录的大小");
  EXPECT_EQ(count.entries_opened, 3u);  // document.bin, meta.json, the first asset
  EXPECT_EQ(count.inflated, std::string("a document payload").size() +
                                std::string(R"({"app":"tarnvale","kind":"doc","version":2})").size() + 1001);
}

// The total bound holds what a package keeps: a package just under it opens, one byte more is refused.
TEST(UnzipPackage, ThePackageBoundIsFiveHundredTwelveMebibytesOfWhatIsKept) {
  const std::size_t fixed = std::string("a document payload").size() +
                            std::string(R"({"app":"tarnvale","kind":"doc","version":2})").size();
  UnzipLimits limits;
  EXPECT_EQ(limits.total_bytes, 512u << 20);
  limits.total_bytes = (8u << 20) + fixed;
  limits.asset_ratio = limits.entry_ratio;  // the assets of zeros would pass no tighter bound
  limits.asset_slack = limits.entry_slack;
  UnzipCount count;
  auto fits = unzip_package(testing::zip_bomb(bomb_of(8)), limits, &count);
  ASSERT_TRUE(fits.ok()) << fits.error();
  EXPECT_EQ(fits.value().assets.size(), 8u);
  EXPECT_EQ(count.inflated, limits.total_bytes);
  limits.total_bytes -= 1;
  EXPECT_EQ(unzip_package(testing::zip_bomb(bomb_of(8)), limits, &count).error(),
            std::string(kNotAPackage) + "解压后的内容超过 8 MiB");
  EXPECT_EQ(count.inflated, 0u);
}

// Entries the package does not use are never opened: not an unknown name, not a document.bin or
// snapshot.bin that a later one replaces, even when they are damaged or huge.
TEST(UnzipPackage, EntriesThePackageDoesNotUseAreSkippedWithoutInflating) {
  TempFolder folder;
  testing::write_text(folder / "run.py", R"(import zipfile
z = zipfile.ZipFile('p.zip', 'w', zipfile.ZIP_STORED)
z.writestr('document.bin', b'Q' * 64)
z.writestr('snapshot.bin', b'Q' * 64)
z.writestr('notes.txt', b'Q' * 64)
z.writestr('document.bin', b'd')
z.writestr('snapshot.bin', b's')
z.writestr('meta.json', b'{"kind":"doc"}')
z.close()
)");
  ASSERT_EQ(std::system(("cd '" + folder.path().string() + "' && /usr/bin/python3 run.py 2>/dev/null").c_str()), 0);
  Bytes archive = bytes_of(testing::read_text(folder / "p.zip"));
  // Each of the three entries of Q's gets a flipped byte, which inflating would find by its checksum.
  for (std::size_t at = 0; at + 64 <= archive.size(); ++at) {
    if (std::all_of(archive.begin() + static_cast<long>(at), archive.begin() + static_cast<long>(at + 64),
                    [](std::uint8_t b) { return b == 'Q'; })) {
      archive[at] = 'R';
      at += 63;
    }
  }
  UnzipCount count;
  auto unzipped = unzip_package(archive, {}, &count);
  ASSERT_TRUE(unzipped.ok()) << unzipped.error();
  EXPECT_EQ(unzipped.value().document, bytes_of("d"));
  EXPECT_EQ(unzipped.value().snapshot, bytes_of("s"));
  EXPECT_EQ(unzipped.value().kind, "doc");
  EXPECT_EQ(count.entries_opened, 3u);

  // A gibibyte of entries of other names takes no part in the bound either.
  auto beside_notes = unzip_package(testing::zip_bomb(bomb_named("notes/")), {}, &count);
  ASSERT_TRUE(beside_notes.ok()) << beside_notes.error();
  EXPECT_TRUE(beside_notes.value().assets.empty());
  EXPECT_EQ(count.entries_opened, 2u);
}

// Without a usable "document.bin" in the directory nothing is inflated at all.
TEST(UnzipPackage, AMissingOrEmptyDocumentIsSeenInTheDirectory) {
  Bytes empty_document = testing::zip_bomb(bomb_of(2));
  const std::size_t central = find(empty_document, std::string("PK\x01\x02", 4));
  put32(empty_document, central + 24, 0);  // document.bin, the first entry, records no bytes
  put32(empty_document, 22, 0);
  UnzipCount count;
  EXPECT_EQ(unzip_package(empty_document, {}, &count).error(), "包内缺少 document.bin");
  EXPECT_EQ(count.entries_opened, 0u);
}

TEST(UnzipPackage, MoreThanOneHundredThousandEntriesAreRefused) {
  std::vector<PackageAsset> assets(100000);
  for (std::size_t i = 0; i < assets.size(); ++i) assets[i].md5 = std::to_string(i);
  auto many = unzip_package(zip_package(bytes_of("d"), "doc", std::nullopt, assets).value());
  ASSERT_FALSE(many.ok());
  EXPECT_EQ(many.error(), std::string(kNotAPackage) + "条目数超过 100000 个");
}

TEST(UnzipPackage, TheEntryBoundItselfIsAccepted) {
  const Bytes archive = zip_package(bytes_of("d"), "doc", std::nullopt, {{"a", {}}, {"b", {}}}).value();
  UnzipLimits limits;
  limits.entries = 4;
  EXPECT_TRUE(unzip_package(archive, limits).ok());
  limits.entries = 3;
  EXPECT_EQ(unzip_package(archive, limits).error(), std::string(kNotAPackage) + "条目数超过 3 个");
}

}  // namespace
}  // namespace tarnvale
