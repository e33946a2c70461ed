// The bridge with the real converter of this build tree. Skips until `plintor` has been built.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "commands/assets/digest.h"
#include "commands/converter/dwg_to_dxf.h"
#include "files_test_helpers.h"
#include "tarnvale/build_config.h"
#include "tarnvale/converter_digest.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

fs::path real_converter() { return build_config::kDevelopmentConverter; }

// An empty path stands for "no corpus" in three cases: the variable is unset, it has no AC1018
// folder, or that folder holds no .dwg file. The test that uses it turns this into a skip. The
// extension match is case-sensitive, so a .DWG file is passed over, and the order of directory
// entries is unspecified, so two machines may pick different drawings.
fs::path corpus_drawing() {
  const char* corpus = std::getenv("TARNVALE_CORPUS");
  if (corpus == nullptr) return {};
  const fs::path drawing = fs::path(corpus) / "AC1018";
  if (!fs::is_directory(drawing)) return {};
  for (const auto& entry : fs::directory_iterator(drawing)) {
    if (entry.path().extension() == ".dwg") return entry.path();
  }
  return {};
}

class RealConverterTest : public ::testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the tests below may take the
  // converter file for granted.
  void SetUp() override {
    if (real_converter().empty() || !fs::exists(real_converter())) GTEST_SKIP() << "plintor is not built in this tree";
  }
};

std::string digest_of(const fs::path& file) {
  const std::string bytes = testing::read_text(file);
  Sha256 sha;
  sha.update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return sha.hex();
}

// The build takes the digest from the plintor it linked, so the host accepts exactly that converter
// and a converter from any other build (or a rebuilt one) is refused.
TEST_F(RealConverterTest, TheHostExpectsTheDigestOfTheConverterBuiltWithIt) {
  EXPECT_EQ(default_converter_settings().expected_digest, digest_of(real_converter()));
  // SHA-256 gives 32 bytes, written as two hex digits each: 64 characters.
  EXPECT_EQ(std::string(build_config::kConverterSha256).size(), 64u);
}

TEST_F(RealConverterTest, ACorpusDrawingComesBackAsDxf) {
  const fs::path drawing = corpus_drawing();
  if (drawing.empty()) GTEST_SKIP() << "no drawing corpus (TARNVALE_CORPUS)";
  // Declared before the settings because their lambdas hold it by reference and are called during
  // the conversion.
  TempFolder root;
  ConverterSettings settings;
  settings.program_file = [&]() -> Outcome<fs::path> { return root.path() / "tarnvale"; };
  settings.development_converter = real_converter();
  settings.expected_digest = digest_of(real_converter());
  settings.app_data = [&]() -> Outcome<fs::path> { return root.path(); };

  const std::string dwg = testing::read_text(drawing);
  auto dxf = dwg_to_dxf(settings, Bytes(dwg.begin(), dwg.end()));
  ASSERT_TRUE(dxf.ok()) << drawing << ": " << dxf.error();
  const std::string text(dxf.value().begin(), dxf.value().end());
  EXPECT_NE(text.find("SECTION"), std::string::npos);
  EXPECT_NE(text.find("ENTITIES"), std::string::npos);
  // The conversion must leave nothing behind in the tmp folder under the application data folder.
  EXPECT_TRUE(testing::names_in(root.path() / "tmp").empty());
}

TEST_F(RealConverterTest, ACallByHandWithoutTheTokenVariableIsRefused) {
  TempFolder root;
  testing::write_text(root / "in.dwg", "AC1018");
  // The variable is removed explicitly, so one inherited from the shell that runs the tests cannot
  // change the result. popen reads standard output alone, hence 2>&1 to catch a sentence written
  // to standard error too.
  const std::string command = "env -u TARNVALE_CONVERT_TOKEN '" + real_converter().string() + "' '" +
                              (root / "in.dwg").string() + "' '" + (root / "out.dxf").string() +
                              "' 0123456789abcdef0123456789abcdef 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // The output is read to its end before this wait. The exit code means something only if the
  // process ended by itself rather than by a signal, so WIFEXITED is asserted first.
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(output, "拒绝运行：请通过 Tarnvale 插入图纸。\r\n");
  EXPECT_FALSE(fs::exists(root / "out.dxf"));
}

}  // namespace
}  // namespace tarnvale
