// Temporary drawing files of a host that ended during a conversion are removed at the next start;
// those of a host that still runs, and every other file, stay.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "commands/converter/leftover_files.h"
#include "commands/files/file_io.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(ConverterLeftovers, RecognisesOnlyTheConversionNames) {
  struct Case {
    const char* name;
    bool matches;
    pid_t pid;
  };
  // The last number may be as large as 2^128 − 1, so it cannot be held in 64 bits. The process id
  // is stricter: 0 and 99999999999, which is too big for a pid_t, are no match. Prefix and ending
  // must also belong together.
  const Case cases[] = {
      {"dwg-123-1765800000123456789.dwg", true, 123},
      {"dxf-7-0.dxf", true, 7},
      {"dwg-123-340282366920938463463374607431768211455.dwg", true, 123},
      {"print-42-1765800000123456789.spool", true, 42},
      {"print-42-1.dwg", false, 0},
      {"dwg-42-1.spool", false, 0},
      {"dwg-123-1.dxf", false, 0},
      {"dwg--1.dwg", false, 0},
      {"dwg-12-.dwg", false, 0},
      {"dwg-0-1.dwg", false, 0},
      {"dwg-99999999999-1.dwg", false, 0},
      {"dwg-1-2.dwg.bak", false, 0},
      {"dwg-1-2x.dwg", false, 0},
      {"notes.txt", false, 0},
  };
  for (const Case& c : cases) {
    pid_t pid = 0;
    EXPECT_EQ(is_conversion_file_name(c.name, pid), c.matches) << c.name;
    // The process id is compared only on a match; what a refused name leaves in it is not laid
    // down.
    if (c.matches) {
      EXPECT_EQ(pid, c.pid) << c.name;
    }
  }
}

// The converter's hidden partial result beside the output, and the atomic writer's temporary files:
// only their exact shapes count.
TEST(ConverterLeftovers, RecognisesOnlyThePartialResultAndWriterTemporaryNames) {
  struct Case {
    const char* name;
    bool partial_result;
    bool writer_temporary;
  };
  // A partial result is a dot, a full dxf name and exactly six letters or digits. A writer's file
  // is a dot, a name that is not empty, ".tmp-", and then either twelve lower-case hex digits or
  // two numbers joined by a dash. No name satisfies both rules.
  const Case cases[] = {
      {".dxf-123-1765800000123456789.dxf.aZ09xY", true, false},
      {".dxf-123-1.dxf.abcde", false, false},
      {".dxf-123-1.dxf.abcdefg", false, false},
      {".dxf-123-1.dxf.ab-def", false, false},
      {"dxf-123-1.dxf.abcdef", false, false},
      {".dwg-123-1.dwg.abcdef", false, false},
      {".dxf-0-1.dxf.abcdef", false, false},
      {".dxf-123-1.dwg.abcdef", false, false},
      {".doc-attrs.json.tmp-0123456789ab", false, true},
      {".plan.tv.tmp-77-3", false, true},
      {".a.tmp-ffffffffffff", false, true},
      {".tmp-0123456789ab", false, false},
      {"doc-attrs.json.tmp-0123456789ab", false, false},
      {".doc-attrs.json.tmp-0123456789AB", false, false},
      {".doc-attrs.json.tmp-0123456789a", false, false},
      {".doc-attrs.json.tmp-0123456789abc", false, false},
      {".doc-attrs.json.tmp-77-", false, false},
      {".doc-attrs.json.tmp--3", false, false},
      {".doc-attrs.json.tmp-", false, false},
      {".doc-attrs.json.bak", false, false},
  };
  for (const Case& c : cases) {
    pid_t pid = 0;
    EXPECT_EQ(is_converter_partial_output_name(c.name, pid), c.partial_result) << c.name;
    if (c.partial_result) {
      EXPECT_EQ(pid, 123) << c.name;
    }
    EXPECT_EQ(is_atomic_write_temporary_name(c.name), c.writer_temporary) << c.name;
  }
}

TEST(ConverterLeftovers, RemovesFilesOfEndedHostsOnly) {
  TempFolder root;
  const fs::path tmp = root / "tmp";
  fs::create_directories(tmp / "dwg-5-1.dwg");  // a folder of that name is not a leftover file
  // Process 5 counts as ended and 6 as running, so the first two files go and the third stays.
  for (const char* name : {"dwg-5-1765800000.dwg", "dxf-5-1765800000.dxf", "dwg-6-1.dwg", "notes.txt"}) {
    testing::write_text(tmp / name, "x");
  }
  testing::write_text(root / "outside", "x");
  fs::create_symlink(root / "outside", tmp / "dxf-5-2.dxf");
  const auto running = [](pid_t pid) { return pid == 6; };
  // Two files and the link; the folder with a matching name is not counted.
  EXPECT_EQ(remove_leftover_conversion_files(tmp, running), 3u);
  EXPECT_EQ(testing::names_in(tmp), (std::vector<std::string>{"dwg-5-1.dwg", "dwg-6-1.dwg", "notes.txt"}));
  EXPECT_TRUE(fs::exists(root / "outside")) << "a link is removed, never what it names";
  // A folder that does not exist is no error, just nothing to remove.
  EXPECT_EQ(remove_leftover_conversion_files(root / "missing", running), 0u);
}

TEST(ConverterLeftovers, TheApplicationDataFolderIsCleanedWithRealProcessChecks) {
  TempFolder root;
  fs::create_directories(root / "tmp");
  // Our own process runs; a pid beyond the system's limit never does.
  const std::string own = "dwg-" + std::to_string(::getpid()) + "-1.dwg";
  testing::write_text(root / "tmp" / own, "x");
  testing::write_text(root / "tmp" / "dxf-4194304-1.dxf", "x");
  // This form takes the application data folder and looks in its "tmp" by itself, while the form
  // used above is given "tmp" directly.
  FolderProvider app_data = [&]() -> Outcome<fs::path> { return root.path(); };
  EXPECT_EQ(remove_leftover_conversion_files(app_data), 1u);
  EXPECT_EQ(testing::names_in(root / "tmp"), std::vector<std::string>{own});
}

}  // namespace
}  // namespace tarnvale
