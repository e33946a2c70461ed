// A host killed while it writes a settings file, or while its converter writes a result, leaves
// temporary files in its own folders; the next start removes exactly those, and nothing else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "commands/assets/digest.h"
#include "commands/converter/dwg_to_dxf.h"
#include "commands/files/app_settings.h"
#include "commands/files/file_io.h"
#include "commands/startup_cleanup.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Runs `work` in a child process and kills it (and the process whose id `also` names, once it exists)
// as soon as `moment` holds. False when the child ended first.
bool kill_child_when(const std::function<void()>& work, const std::function<bool()>& moment,
                     const std::function<pid_t()>& also = {}) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The work yields to the test watching it, so that its moment is not missed on a busy machine.
    errno = 0;
    if (::nice(10) == -1 && errno != 0) ::_exit(2);
    work();
    ::_exit(0);
  }
  int status = 0;
  for (;;) {
    if (::waitpid(child, &status, WNOHANG) == child) return false;
    if (moment()) break;
    ::usleep(200);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  if (also) {
    if (const pid_t other = also(); other > 0) ::kill(other, SIGKILL);
  }
  return true;
}

std::vector<std::string> names_matching(const fs::path& folder, const std::function<bool(const std::string&)>& match) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (match(name)) out.push_back(name);
  }
  return out;
}

bool is_partial_result(const std::string& name) {
  pid_t pid = 0;
  return is_converter_partial_output_name(name, pid);
}

bool is_drawing_file(const std::string& name) {
  pid_t pid = 0;
  return is_conversion_file_name(name, pid);
}

class StartupCleanup : public ::testing::Test {
 protected:
  StartupCleanup() {
    fs::create_directories(settings());
    fs::create_directories(app_data() / "tmp");
    fs::create_directories(app_data() / "assets");
    fs::create_directories(root_ / "bin");
    // Names of other files, some close to ours: none of them is the start's to remove.
    for (const fs::path& folder : {settings(), app_data(), app_data() / "tmp", app_data() / "assets"}) {
      for (const char* name : {"notes.txt", ".doc-attrs.json.tmp-", ".doc-attrs.json.tmp-12345678901", ".x.tmp-ABCDEF123456",
                               ".dxf-1-2.dxf.tmp", ".dxf-1-2.dxf.ab", "dxf-1-2.dxf.abcdef", ".dwg-1-2.dwg.abcdef"}) {
        testing::write_text(folder / name, "keep");
        others_.push_back(folder / name);
      }
    }
  }

  fs::path settings() const { return root_ / "data"; }
  fs::path app_data() const { return root_ / "app"; }

  FolderProvider provider(const fs::path& folder) const {
    return [folder]() -> Outcome<fs::path> { return folder; };
  }

  // A converter that writes part of its result into the hidden file beside the output, as the real one
  // does before it renames it, and then takes its time.
  ConverterSettings slow_converter() {
    const std::string script = "#!/bin/sh\necho $$ > '" + (root_ / "converter.pid").string() +
                               "'\nprintf 'partial' > \"$(dirname \"$2\")/.$(basename \"$2\").Ab12Cd\"\nexec sleep 30\n";
    testing::write_text(root_ / "bin" / "plintor", script);
    ::chmod((root_ / "bin" / "plintor").c_str(), 0755);
    Sha256 sha;
    sha.update(reinterpret_cast<const std::uint8_t*>(script.data()), script.size());
    ConverterSettings converter;
    converter.program_file = [this]() -> Outcome<fs::path> { return root_ / "bin" / "tarnvale"; };
    converter.expected_digest = sha.hex();
    converter.app_data = provider(app_data());
    return converter;
  }

  void expect_others_untouched() const {
    for (const fs::path& path : others_) EXPECT_EQ(testing::read_text(path), "keep") << path;
  }

  TempFolder root_;
  std::vector<fs::path> others_;
};

TEST_F(StartupCleanup, RemovesWhatAKilledSettingsWriteAndAKilledConversionLeftAndNothingElse) {
  // A large settings file, killed while its temporary file grows.
  const std::string text(std::size_t{64} << 20, 'x');
  const auto settings_temporary = [&](const std::string& name) {
    return name.rfind(".doc-attrs.json.tmp-", 0) == 0 && is_atomic_write_temporary_name(name);
  };
  ASSERT_TRUE(kill_child_when([&] { write_app_data(provider(settings()), "doc-attrs", text); },
                              [&] { return !names_matching(settings(), settings_temporary).empty(); }))
      << "the write ended before its temporary file was seen";

  // A conversion, killed with its host while the converter writes.
  const ConverterSettings converter = slow_converter();
  ASSERT_TRUE(kill_child_when([&] { dwg_to_dxf(converter, testing::bytes_of("AC1032")); },
                              [&] { return !names_matching(app_data() / "tmp", is_partial_result).empty(); },
                              [&] {
                                const std::string pid = testing::read_text(root_ / "converter.pid");
                                return pid.empty() ? pid_t{0} : static_cast<pid_t>(std::stoi(pid));
                              }))
      << "the conversion ended before the converter wrote";
  ASSERT_EQ(names_matching(settings(), settings_temporary).size(), 1u);
  ASSERT_EQ(names_matching(app_data() / "tmp", is_partial_result).size(), 1u);
  ASSERT_EQ(names_matching(app_data() / "tmp", is_drawing_file).size(), 1u) << "the drawing handed to the converter";

  EXPECT_EQ(clean_up_after_earlier_runs(provider(settings()), provider(app_data())), "");
  EXPECT_TRUE(names_matching(settings(), settings_temporary).empty());
  EXPECT_TRUE(names_matching(app_data() / "tmp", is_partial_result).empty());
  EXPECT_TRUE(names_matching(app_data() / "tmp", is_drawing_file).empty());
  expect_others_untouched();
}

// Temporary files of every writer of the host's own folders, as a killed run leaves them; those of a
// process that still runs stay, since another instance may be writing them.
TEST_F(StartupCleanup, RemovesTheLeftoversOfEachWriterInEachOwnFolder) {
  const std::vector<fs::path> leftovers = {
      settings() / ".doc-attrs.json.tmp-0123456789ab",
      settings() / ".ui-layout.json.tmp-77-3",
      app_data() / ".handed-out-paths.json.tmp-a0a0a0a0a0a0",
      app_data() / ".quon-package.key.tmp-ffffffffffff",
      app_data() / "assets" / ".0123456789abcdef0123456789abcdef.tmp-00000000beef",
      app_data() / "tmp" / "dwg-4194304-17658.dwg",
      app_data() / "tmp" / ".dxf-4194304-17658.dxf.zZ09aB",
      app_data() / "write-backups" / ".4194304-1.record.tmp-123456abcdef",
  };
  fs::create_directories(app_data() / "write-backups");
  for (const fs::path& path : leftovers) testing::write_text(path, "left");
  const fs::path running = app_data() / "tmp" / (".dxf-" + std::to_string(::getppid()) + "-1.dxf.abcdef");
  testing::write_text(running, "being written");
  fs::create_directories(settings() / ".folder.json.tmp-0123456789ab");

  EXPECT_EQ(clean_up_after_earlier_runs(provider(settings()), provider(app_data())), "");
  for (const fs::path& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists(running)) << "a file of a process that runs";
  EXPECT_TRUE(fs::is_directory(settings() / ".folder.json.tmp-0123456789ab")) << "a folder is never a leftover file";
  expect_others_untouched();
}

}  // namespace
}  // namespace tarnvale
