#include <gtest/gtest.h>

#include <cstdio>

#include "commands/package/package.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr const char* kNotAPackage = "不是有效的 .tv 包：";

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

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

void put32(Bytes& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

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
