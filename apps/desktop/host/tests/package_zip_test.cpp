#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "commands/package/package.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

using testing::bytes_of;

void write_bytes(const fs::path& path, const Bytes& bytes) {
  testing::write_text(path, std::string(bytes.begin(), bytes.end()));
}

Bytes read_bytes(const fs::path& path) { return bytes_of(testing::read_text(path)); }

// Runs a Python script (with zipfile at hand) in `folder`; answers what it printed.
std::string run_python(const TempFolder& folder, const std::string& script) {
  testing::write_text(folder / "script.py", "import zipfile, zlib, io, json, sys\n" + script);
  const std::string command = "cd '" + folder.path().string() + "' && /usr/bin/python3 script.py 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << out;
  return out;
}

// A package as the UI makes one: a payload, a JSON snapshot and three assets (one compressible,
// one random, one empty).
struct SamplePackage {
  Bytes document = bytes_of(std::string("\x82\xa4kind\xa3" "doc", 9));
  std::optional<Bytes> snapshot = bytes_of("{\"pages\":[]}");
  std::vector<PackageAsset> assets;
  SamplePackage() {
    Bytes random(5000);
    std::uint32_t x = 12345;
    for (auto& b : random) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 24);
    assets.push_back({"0123456789abcdef0123456789abcdef", Bytes(20000, 'a')});
    assets.push_back({"fedcba9876543210fedcba9876543210", random});
    assets.push_back({"d41d8cd98f00b204e9800998ecf8427e", {}});
  }
};

TEST(ZipPackage, WritesTheFixedEntriesAndFieldsThatPythonReads) {
  TempFolder folder;
  SamplePackage sample;
  auto zipped = zip_package(sample.document, "doc", sample.snapshot, sample.assets);
  ASSERT_TRUE(zipped.ok()) << zipped.error();
  write_bytes(folder / "p.tv", zipped.value());
  const std::string report = run_python(folder, R"(
z = zipfile.ZipFile('p.tv')
assert z.testzip() is None
raw = open('p.tv', 'rb').read()
for i in z.infolist():
    start = i.header_offset + 30 + len(i.filename)
    data = z.read(i.filename)
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    same_level = raw[start:start + i.compress_size] == c.compress(data) + c.flush()
    print(i.filename, i.compress_type, i.date_time, i.create_system, i.create_version, hex(i.external_attr),
          i.flag_bits, len(i.extra), len(i.comment), same_level, len(data))
print(z.comment, z.read('meta.json').decode(), z.read('snapshot.bin').decode())
)");
  EXPECT_EQ(report,
            "document.bin 8 (1980, 1, 1, 0, 0, 0) 3 45 0x81a40000 0 0 0 True 9\n"
            "snapshot.bin 8 (1980, 1, 1, 0, 0, 0) 3 45 0x81a40000 0 0 0 True 12\n"
            "meta.json 8 (1980, 1, 1, 0, 0, 0) 3 45 0x81a40000 0 0 0 True 43\n"
            "assets/0123456789abcdef0123456789abcdef 8 (1980, 1, 1, 0, 0, 0) 3 45 0x81a40000 0 0 0 True 20000\n"
            "assets/fedcba9876543210fedcba9876543210 8 (1980, 1, 1, 0, 0, 0) 3 45 0x81a40000 0 0 0 True 5000\n"
            "assets/d41d8cd98f00b204e9800998ecf8427e 8 (1980, 1, 1, 0, 0, 0) 3 45 0x81a40000 0 0 0 True 0\n"
            "b'' {\"app\":\"tarnvale\",\"kind\":\"doc\",\"version\":2} {\"pages\":[]}\n");
}

// Pictures and zips are compressed already: their entries hold deflate's stored blocks (level 0),
// still method 8, and read back whole; other bytes, also incompressible ones, stay at level 6.
TEST(ZipPackage, AlreadyCompressedAssetsAreStoredInDeflateBlocks) {
  TempFolder folder;
  Bytes noise(70000);
  std::uint32_t x = 777;
  for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 24);
  const auto headed = [&](std::initializer_list<std::uint8_t> head) {
    Bytes out(noise);
    std::copy(head.begin(), head.end(), out.begin());
    return out;
  };
  const std::vector<PackageAsset> assets = {
      {"00000000000000000000000000000001", headed({0xFF, 0xD8, 0xFF, 0xE0})},
      {"00000000000000000000000000000002", headed({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})},
      {"00000000000000000000000000000003", headed({'G', 'I', 'F', '8', '9', 'a'})},
      {"00000000000000000000000000000004", headed({'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'E', 'B', 'P'})},
      {"00000000000000000000000000000005", headed({'P', 'K', 0x03, 0x04})},
      {"00000000000000000000000000000006", headed({0xFF, 0xD8, 0x00})},
      {"00000000000000000000000000000007", headed({'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'})},
  };
  auto zipped = zip_package(bytes_of("doc"), "doc", std::nullopt, assets);
  ASSERT_TRUE(zipped.ok()) << zipped.error();
  write_bytes(folder / "p.tv", zipped.value());
  const std::string report = run_python(folder, R"(
z = zipfile.ZipFile('p.tv')
assert z.testzip() is None
raw = open('p.tv', 'rb').read()
for i in z.infolist():
    if not i.filename.startswith('assets/'): continue
    start = i.header_offset + 30 + len(i.filename)
    data = z.read(i.filename)
    c = zlib.compressobj(6, zlib.DEFLATED, -15)
    six = raw[start:start + i.compress_size] == c.compress(data) + c.flush()
    stored = i.compress_size <= len(data) + 5 * (len(data) // 16383 + 1)
    print(i.filename[-1], i.compress_type, 'level 6' if six else 'stored' if stored else 'other', len(data))
)");
  EXPECT_EQ(report,
            "1 8 stored 70000\n"
            "2 8 stored 70000\n"
            "3 8 stored 70000\n"
            "4 8 stored 70000\n"
            "5 8 stored 70000\n"
            "6 8 level 6 70000\n"
            "7 8 level 6 70000\n");
  auto unpacked = unzip_package(zipped.value());
  ASSERT_TRUE(unpacked.ok()) << unpacked.error();
  ASSERT_EQ(unpacked.value().assets.size(), assets.size());
  for (std::size_t i = 0; i < assets.size(); ++i) EXPECT_EQ(unpacked.value().assets[i].data, assets[i].data) << i;
}

TEST(ZipPackage, WithoutSnapshotOrAssetsHoldsDocumentAndMetaOnly) {
  TempFolder folder;
  auto zipped = zip_package(bytes_of("d"), "template", std::nullopt, {});
  ASSERT_TRUE(zipped.ok());
  write_bytes(folder / "p.tvx", zipped.value());
  EXPECT_EQ(run_python(folder, "z = zipfile.ZipFile('p.tvx'); print(z.namelist(), z.read('meta.json').decode())"),
            "['document.bin', 'meta.json'] {\"app\":\"tarnvale\",\"kind\":\"template\",\"version\":2}\n");
}

TEST(ZipPackage, TheSameInputGivesTheSameBytes) {
  SamplePackage sample;
  auto first = zip_package(sample.document, "doc", sample.snapshot, sample.assets);
  auto second = zip_package(sample.document, "doc", sample.snapshot, sample.assets);
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(first.value(), second.value());
}

TEST(ZipPackage, ARepeatedAssetKeyIsRefusedWithTheWritersSentence) {
  SamplePackage sample;
  sample.assets.push_back(sample.assets[0]);
  auto zipped = zip_package(sample.document, "doc", sample.snapshot, sample.assets);
  ASSERT_FALSE(zipped.ok());
  EXPECT_EQ(zipped.error(), "包内条目重名：assets/0123456789abcdef0123456789abcdef");
}

TEST(ZipPackage, NonAsciiNamesAreMarkedAsUtf8) {
  TempFolder folder;
  auto zipped = zip_package(bytes_of("d"), "doc", std::nullopt, {{"图", bytes_of("x")}});
  ASSERT_TRUE(zipped.ok());
  write_bytes(folder / "p.tv", zipped.value());
  EXPECT_EQ(run_python(folder, "z = zipfile.ZipFile('p.tv'); i = z.infolist()[2]; print(i.filename == 'assets/\\u56fe', i.flag_bits)"),
            "True 2048\n");
}

TEST(ZipPackage, MoreThan65535EntriesGetAZip64EndRecord) {
  TempFolder folder;
  std::vector<PackageAsset> assets;
  for (int i = 0; i < 66000; ++i) assets.push_back({std::to_string(i), {}});
  auto zipped = zip_package(bytes_of("d"), "doc", std::nullopt, assets);
  ASSERT_TRUE(zipped.ok());
  write_bytes(folder / "p.tv", zipped.value());
  EXPECT_EQ(run_python(folder, "z = zipfile.ZipFile('p.tv'); n = z.namelist(); print(len(n), n[-1])"),
            "66002 assets/65999\n");
  auto unzipped = unzip_package(zipped.value());
  ASSERT_TRUE(unzipped.ok()) << unzipped.error();
  EXPECT_EQ(unzipped.value().assets.size(), 66000u);
}

TEST(UnzipPackage, AWrittenPackageComesBackWhole) {
  SamplePackage sample;
  auto unzipped = unzip_package(zip_package(sample.document, "doc", sample.snapshot, sample.assets).value());
  ASSERT_TRUE(unzipped.ok()) << unzipped.error();
  const UnpackedPackage& p = unzipped.value();
  EXPECT_EQ(p.document, sample.document);
  EXPECT_EQ(p.kind, "doc");
  EXPECT_EQ(p.snapshot, sample.snapshot);
  ASSERT_EQ(p.assets.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(p.assets[i].md5, sample.assets[i].md5);
    EXPECT_EQ(p.assets[i].data, sample.assets[i].data);
  }
  auto bare = unzip_package(zip_package(sample.document, "doc", std::nullopt, {}).value());
  ASSERT_TRUE(bare.ok());
  EXPECT_FALSE(bare.value().snapshot.has_value());
  EXPECT_TRUE(bare.value().assets.empty());
}

// Zips from another program: deflated and stored entries, data descriptors, directory entries.
TEST(UnzipPackage, AcceptsZipsWrittenByPython) {
  TempFolder folder;
  run_python(folder, R"(
class Unseekable(io.RawIOBase):
    def __init__(self, f): self.f = f
    def writable(self): return True
    def write(self, b): return self.f.write(b)
    def tell(self): raise OSError('unseekable')
with open('streamed.zip', 'wb') as f:
    with zipfile.ZipFile(Unseekable(f), 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('assets/', b'')
        z.writestr('document.bin', b'payload' * 1000)
        z.writestr(zipfile.ZipInfo('snapshot.bin'), b'snap', compress_type=zipfile.ZIP_STORED)
        z.writestr('meta.json', '{"kind": "template", "app": "other", "version": 9}')
        z.writestr('assets/sub/', b'')
        z.writestr('assets/abc', b'A')
        z.writestr('notes.txt', b'ignored')
        z.writestr('assets/x/y', b'slash')
info = zipfile.ZipFile('streamed.zip').infolist()
assert all(i.flag_bits & 8 for i in info), 'expected data descriptors'
)");
  auto unzipped = unzip_package(read_bytes(folder / "streamed.zip"));
  ASSERT_TRUE(unzipped.ok()) << unzipped.error();
  const UnpackedPackage& p = unzipped.value();
  std::string payload;
  for (int i = 0; i < 1000; ++i) payload += "payload";
  EXPECT_EQ(p.document, bytes_of(payload));
  EXPECT_EQ(p.kind, "template");
  EXPECT_EQ(p.snapshot, bytes_of("snap"));
  ASSERT_EQ(p.assets.size(), 2u);
  EXPECT_EQ(p.assets[0].md5, "abc");
  EXPECT_EQ(p.assets[1].md5, "x/y");
  EXPECT_EQ(p.assets[1].data, bytes_of("slash"));
}

TEST(UnzipPackage, MetaAndDocumentEntriesFollowTheirRules) {
  TempFolder folder;
  struct Case {
    std::string entries;  // Python list of (name, bytes)
    std::string kind;     // expected kind, or "!" + the expected refusal
  };
  const Case cases[] = {
      {"[('document.bin', b'd')]", ""},
      {"[('document.bin', b'd'), ('meta.json', b'not json')]", ""},
      {"[('document.bin', b'd'), ('meta.json', b'{\"kind\":\"doc\"} x')]", ""},
      {"[('document.bin', b'd'), ('meta.json', b'{\"kind\":\"doc\"}'), ('meta.json', b'{\"app\":1}')]", ""},
      {"[('document.bin', b'd'), ('meta.json', b'{\"kind\":\"doc\"}'), ('meta.json', b'{\"kind\":7}')]", "doc"},
      {"[('document.bin', b'd'), ('meta.json', b'[\"kind\"]')]", ""},
      {"[('document.bin', b'd'), ('meta.json', b'{\"kind\":\"\\xff\"}')]", ""},
      {"[('meta.json', b'{\"kind\":\"doc\"}'), ('document.bin', b'first'), ('document.bin', b'd')]", "doc"},
      {"[('Document.bin', b'd'), ('meta.json', b'{\"kind\":\"doc\"}')]", "!包内缺少 document.bin"},
      {"[('document.bin', b''), ('meta.json', b'{\"kind\":\"doc\"}')]", "!包内缺少 document.bin"},
      {"[('document.bin', b'd'), ('document.bin', b'')]", "!包内缺少 document.bin"},
      {"[('document.bin/', b'')]", "!包内缺少 document.bin"},
      {"[]", "!包内缺少 document.bin"},
  };
  // One script writes every case's archive.
  std::string script = "import warnings\nwarnings.simplefilter('ignore')\n";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    script += "with zipfile.ZipFile('case" + std::to_string(i) + ".zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
              "    for n, b in " + cases[i].entries + ": z.writestr(n, b)\n";
  }
  run_python(folder, script);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto unzipped = unzip_package(read_bytes(folder / ("case" + std::to_string(i) + ".zip")));
    if (c.kind.rfind("!", 0) == 0) {
      ASSERT_FALSE(unzipped.ok()) << c.entries;
      EXPECT_EQ(unzipped.error(), c.kind.substr(1)) << c.entries;
    } else {
      ASSERT_TRUE(unzipped.ok()) << c.entries << ": " << unzipped.error();
      EXPECT_EQ(unzipped.value().kind, c.kind) << c.entries;
      EXPECT_EQ(unzipped.value().document, bytes_of("d")) << c.entries;
    }
  }
}

}  // namespace
}  // namespace tarnvale
