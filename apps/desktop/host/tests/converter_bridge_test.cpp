// The converter bridge against small fake converters: shell scripts that behave like the real one
// (argument and token check, messages on standard error, exit codes) or misbehave on purpose.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "commands/assets/digest.h"
#include "commands/converter/dwg_to_dxf.h"
#include "commands/files/unicode_text.h"
#include "files_test_helpers.h"

namespace tarnvale {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

using testing::bytes_of;

// What every fake does first, like the real converter: three arguments and the token in the environment.
const char* kCallerCheck = R"(#!/bin/sh
if [ "$#" -ne 3 ] || [ -z "$TARNVALE_CONVERT_TOKEN" ] || [ "$TARNVALE_CONVERT_TOKEN" != "$3" ] || [ ${#3} -ne 32 ]; then
  printf '拒绝运行：请通过 Tarnvale 插入图纸。\r\n' >&2; exit 1
fi
case "$3" in *[!0-9a-f]*) printf '拒绝运行：请通过 Tarnvale 插入图纸。\r\n' >&2; exit 1;; esac
)";

// Gives each test its own folder with a "bin" for the fake converter and settings that point
// there. Nothing is created for the application data up front: its provider makes "app" when
// called, so a missing "app" later proves that a conversion stopped before asking for it. A test
// may change settings_ at any time before it calls dwg_to_dxf.
class ConverterBridgeTest : public ::testing::Test {
 protected:
  ConverterBridgeTest() {
    fs::create_directories(root_ / "bin");
    // Only the folder of this path matters; no file named tarnvale is created.
    settings_.program_file = [this]() -> Outcome<fs::path> { return root_ / "bin" / "tarnvale"; };
    settings_.app_data = [this]() -> Outcome<fs::path> {
      fs::create_directories(root_ / "app");
      return root_ / "app";
    };
    // Twenty seconds is wide enough that a slow machine does not trip tests that are not about
    // time; those that are set their own limit.
    settings_.limits.time_limit = std::chrono::seconds(20);
    settings_.limits.poll_interval = std::chrono::milliseconds(10);
    settings_.limits.stderr_grace = std::chrono::milliseconds(500);
  }

  // Writes a fake converter beside the program and trusts its digest. `body` runs after the caller check;
  // it may use $LOG, a file outside "tmp", to report what it saw.
  fs::path install(const std::string& body, const fs::path& where = {}) {
    const fs::path path = where.empty() ? root_ / "bin" / "plintor" : where;
    // The caller check comes first, so a wrong argument count or token ends the script before the
    // log or pid file is touched. $$ is the shell's own process id, and it stays valid when the
    // body ends in exec.
    const std::string script = std::string(kCallerCheck) + "LOG='" + (root_ / "log").string() + "'\necho $$ > \"$LOG.pid\"\n" + body + "\n";
    testing::write_text(path, script);
    ::chmod(path.c_str(), 0755);
    // Taken from the very text written, so a body that is installed later replaces the trusted
    // digest as well, and any other converter file stops matching.
    settings_.expected_digest = sha256_of(script);
    return path;
  }

  static std::string sha256_of(const std::string& text) {
    Sha256 sha;
    sha.update(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return sha.hex();
  }

  // Empty both for a folder that was never made and for one that was cleaned; tests that need the
  // difference look for "app" itself.
  std::vector<std::string> tmp_files() const {
    return fs::exists(root_ / "app" / "tmp") ? testing::names_in(root_ / "app" / "tmp") : std::vector<std::string>{};
  }

  // True when the fake that ran last has been reaped (a zombie would still answer kill 0).
  bool last_converter_gone() const {
    const std::string pid = testing::read_text(root_ / "log.pid");
    // No recorded process id counts as gone, because no fake got past its caller check.
    if (pid.empty()) return true;
    // Signal 0 delivers nothing and only asks whether the process exists. Another error, such as
    // missing permission, would mean that it does, so ESRCH alone counts.
    return ::kill(std::stoi(pid), 0) != 0 && errno == ESRCH;
  }

  TempFolder root_;
  ConverterSettings settings_;
};

TEST_F(ConverterBridgeTest, AnswersTheDxfTheConverterWroteAndRemovesBothTemporaryFiles) {
  // The fake writes a warning to standard error and still exits 0, which must not fail the
  // conversion. Its result is "DXF:" followed by the input, so the answer also proves that the
  // drawing's bytes reached the first file.
  install(R"(echo "$1 $2" > "$LOG"; printf '图纸读取提示：字体缺失\r\n' >&2; { printf 'DXF:'; cat "$1"; } > "$2")");
  auto dxf = dwg_to_dxf(settings_, bytes_of("AC1032 drawing"));
  ASSERT_TRUE(dxf.ok()) << dxf.error();
  EXPECT_EQ(dxf.value(), bytes_of("DXF:AC1032 drawing"));
  EXPECT_TRUE(tmp_files().empty());
  EXPECT_TRUE(last_converter_gone());

  // Both names live in "tmp", carry the process id and one shared stamp.
  const std::string log = testing::read_text(root_ / "log");
  const std::string tmp = (root_ / "app" / "tmp").string() + "/";
  const std::string pid = std::to_string(::getpid());
  ASSERT_EQ(log.rfind(tmp + "dwg-" + pid + "-", 0), 0u) << log;
  // The 5 covers "dwg-" and the dash after the process id, so stamp_at is the first character of
  // the stamp.
  const std::size_t stamp_at = tmp.size() + 5 + pid.size();
  const std::string stamp = log.substr(stamp_at, log.find(".dwg") - stamp_at);
  EXPECT_GE(stamp.size(), 19u);
  // Comparing the whole line fixes the argument order, input before output, and that both names
  // share the stamp cut from the first.
  EXPECT_EQ(log, tmp + "dwg-" + pid + "-" + stamp + ".dwg " + tmp + "dxf-" + pid + "-" + stamp + ".dxf\n");
  EXPECT_EQ(testing::mode_of(root_ / "app" / "tmp"), 0700u);
}

TEST_F(ConverterBridgeTest, EveryCallGetsAFreshTokenThatTheHostDoesNotKeep) {
  install(R"(echo "$3" >> "$LOG"; printf 'x' > "$2")");
  ASSERT_TRUE(dwg_to_dxf(settings_, bytes_of("AC1015")).ok());
  ASSERT_TRUE(dwg_to_dxf(settings_, bytes_of("AC1015")).ok());
  const std::string log = testing::read_text(root_ / "log");
  // Two appended lines of 32 token characters and a line break make 66, so the second token starts
  // at 33.
  ASSERT_EQ(log.size(), 66u) << log;
  EXPECT_NE(log.substr(0, 32), log.substr(33, 32));
  // The caller check has already found the token in the child's environment; here the host's own
  // environment must be without it.
  EXPECT_EQ(std::getenv("TARNVALE_CONVERT_TOKEN"), nullptr);
}

TEST_F(ConverterBridgeTest, FailuresOfTheConverterBecomeTheirSentences) {
  struct Case {
    std::string name, body, sentence;
  };
  // What the host itself reports when the converter claims success but left no output file to
  // open.
  const std::string enoent = "读取转换结果失败：No such file or directory (os error 2)";
  // The line end after the last message is trimmed, while breaks between messages stay. The octal
  // bytes 343 200 200 are U+3000, a wide space, so that row counts as blank. Blank, missing or
  // non-UTF-8 text and death by a signal all give the general sentence, and standard output is not
  // consulted.
  const Case cases[] = {
      {"empty result", R"(printf '转换结果为空，请确认图纸是否有效。\r\n' >&2; exit 3)", "转换结果为空，请确认图纸是否有效。"},
      {"warnings then an error",
       R"(printf '图纸读取提示：一\r\n图纸读取提示：二\r\nDWG 转换失败：损坏\r\n' >&2; exit 1)",
       "图纸读取提示：一\r\n图纸读取提示：二\r\nDWG 转换失败：损坏"},
      {"blank standard error", R"(printf ' \r\n\t\343\200\200\n' >&2; exit 1)", "图纸转换失败"},
      {"nothing on standard error", "exit 2", "图纸转换失败"},
      {"standard error not UTF-8", R"(printf 'DWG \327\252\273\273\312\247\260\334\r\n' >&2; exit 1)", "图纸转换失败"},
      {"killed by a signal", "kill -9 $$", "图纸转换失败"},
      {"exit 0 without output", "exit 0", enoent},
      {"message on standard output only", "echo 'DWG 转换失败：x'; exit 1", "图纸转换失败"},
  };
  for (const Case& c : cases) {
    // Each round overwrites the last fake and renews the digest, otherwise the second case would
    // fail as a modified converter.
    install(c.body);
    auto dxf = dwg_to_dxf(settings_, bytes_of("AC1015"));
    ASSERT_FALSE(dxf.ok()) << c.name;
    EXPECT_EQ(dxf.error(), c.sentence) << c.name;
    EXPECT_TRUE(tmp_files().empty()) << c.name;
    EXPECT_TRUE(last_converter_gone()) << c.name;
  }
}

TEST_F(ConverterBridgeTest, AConverterPastTheTimeLimitIsKilledAndItsFilesRemoved) {
  // Far below the 30 seconds the fake sleeps. Its exec keeps the shell's process id, so the
  // process that is killed is the one the pid file names.
  settings_.limits.time_limit = std::chrono::milliseconds(300);
  // The real converter writes its result into a hidden file beside the output and renames it at the end.
  install(R"(printf 'partial' > "$2"; printf 'partial' > "$(dirname "$2")/.$(basename "$2").k3Y9qZ"; exec sleep 30)");
  auto dxf = dwg_to_dxf(settings_, bytes_of("AC1018"));
  ASSERT_FALSE(dxf.ok());
  EXPECT_EQ(dxf.error(), "图纸转换超时（超过 60 秒），请确认图纸是否过大或已损坏。");
  // Three files have to go: the input, the partial output, and the hidden one beside it whose name
  // the host did not choose.
  EXPECT_TRUE(tmp_files().empty());
  EXPECT_TRUE(last_converter_gone());
}

TEST_F(ConverterBridgeTest, AProcessLeftHoldingStandardErrorDoesNotHoldTheAnswer) {
  settings_.limits.stderr_grace = std::chrono::milliseconds(200);
  // The background sleep inherits standard error and keeps it open for three seconds after the
  // shell has exited. Waiting for the end of that stream would hold the answer as long, so the
  // grace time has to cut it short.
  install(R"(printf 'DWG 转换失败：坏\r\n' >&2; sleep 3 & exit 1)");
  const auto start = std::chrono::steady_clock::now();
  auto dxf = dwg_to_dxf(settings_, bytes_of("AC1018"));
  // Two seconds lies between the 200 ms grace and the three-second sleep, so a wait for the
  // sleeper fails here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(dxf.error(), "DWG 转换失败：坏");
}

TEST_F(ConverterBridgeTest, TheConverterIsCheckedBeforeAnythingIsWritten) {
  // The marker file shows whether the fake was ever started.
  install("touch \"$LOG.ran\"");
  const std::string good_digest = settings_.expected_digest;

  // Swaps the first digit for another hex digit, which keeps the length right and makes the value
  // alone wrong.
  settings_.expected_digest[0] = settings_.expected_digest[0] == '0' ? '1' : '0';
  EXPECT_EQ(dwg_to_dxf(settings_, bytes_of("AC1015")).error(),
            "图纸转换组件已被修改，为安全起见已阻止运行，请重新安装 Tarnvale。");
  // With no digest to compare, the converter is refused just like a modified one.
  settings_.expected_digest = "";
  EXPECT_EQ(dwg_to_dxf(settings_, bytes_of("AC1015")).error(),
            "图纸转换组件已被修改，为安全起见已阻止运行，请重新安装 Tarnvale。");

  // One byte of the file changed after the digest was fixed.
  settings_.expected_digest = good_digest;
  std::ofstream(root_ / "bin" / "plintor", std::ios::app) << "#";
  EXPECT_EQ(dwg_to_dxf(settings_, bytes_of("AC1015")).error(),
            "图纸转换组件已被修改，为安全起见已阻止运行，请重新安装 Tarnvale。");
  EXPECT_FALSE(fs::exists(root_ / "log.ran"));
  // The data folder was not even asked for, as its provider would have created it.
  EXPECT_FALSE(fs::exists(root_ / "app"));
}

TEST_F(ConverterBridgeTest, TheConverterIsLookedForBesideTheProgramThenAtTheDevelopmentLocation) {
  EXPECT_EQ(dwg_to_dxf(settings_, bytes_of("AC1015")).error(), "缺少图纸转换组件 plintor.exe，请重新安装 Tarnvale。");
  fs::create_directories(root_ / "dev");
  // install returns the path it wrote and trusts that script's digest, so this converter passes
  // the check while none lies beside the program.
  settings_.development_converter = install(R"(printf 'dev' > "$2")", root_ / "dev" / "plintor");
  EXPECT_EQ(dwg_to_dxf(settings_, bytes_of("AC1015")).value(), bytes_of("dev"));
  // The trusted digest now belongs to this script, so picking the development one would fail the
  // check instead of answering "dev".
  install(R"(printf 'beside' > "$2")");
  EXPECT_EQ(dwg_to_dxf(settings_, bytes_of("AC1015")).value(), bytes_of("beside"));
}

TEST_F(ConverterBridgeTest, ProgramFolderDataFolderAndTmpFailuresAreAnsweredInOrder) {
  // A valid converter must be in place, or its absence would be reported instead of the later
  // failures.
  install(R"(printf 'x' > "$2")");
  auto program = settings_.program_file;
  // The program folder's error gets a prefix, while the data folder's error below passes through
  // unchanged.
  settings_.program_file = [] { return Outcome<fs::path>::failure("No such file or directory"); };
  EXPECT_EQ(dwg_to_dxf(settings_, bytes_of("AC1015")).error(), "找不到程序目录：No such file or directory");
  settings_.program_file = program;

  auto app_data = settings_.app_data;
  settings_.app_data = [] { return Outcome<fs::path>::failure("创建用户数据目录失败：Read-only file system"); };
  EXPECT_EQ(dwg_to_dxf(settings_, bytes_of("AC1015")).error(), "创建用户数据目录失败：Read-only file system");
  settings_.app_data = app_data;

  fs::create_directories(root_ / "app");
  // A plain file under the folder's name makes creating "tmp" fail. Only the start of the sentence
  // is compared, as the rest comes from the system.
  testing::write_text(root_ / "app" / "tmp", "a file where the folder belongs");
  auto blocked = dwg_to_dxf(settings_, bytes_of("AC1015"));
  EXPECT_EQ(blocked.error().rfind("创建临时目录失败：", 0), 0u) << blocked.error();
}

TEST_F(ConverterBridgeTest, AConverterThatCannotBeReadOrStartedIsReported) {
  // A folder under the converter's name exists but cannot be read as a file. It is removed
  // afterwards so that install can write there.
  fs::create_directories(root_ / "bin" / "plintor");
  auto unreadable = dwg_to_dxf(settings_, bytes_of("AC1015"));
  EXPECT_EQ(unreadable.error().rfind("读取图纸转换组件失败：", 0), 0u) << unreadable.error();
  fs::remove(root_ / "bin" / "plintor");

  // The mode is taken away after the digest is fixed and is no part of it, so the content check
  // passes and the failure comes from the start itself.
  install("exit 0");
  ::chmod((root_ / "bin" / "plintor").c_str(), 0644);
  auto not_executable = dwg_to_dxf(settings_, bytes_of("AC1015"));
  EXPECT_EQ(not_executable.error(), "无法启动图纸转换组件：Permission denied (os error 13)");
  EXPECT_TRUE(tmp_files().empty());
}

TEST_F(ConverterBridgeTest, DrawingsUpToTheSizeLimitAreAccepted) {
  install(R"(printf '转换结果为空，请确认图纸是否有效。\r\n' >&2; exit 3)");
  // One byte over 200 × 1024 × 1024. Dropping that byte below lands exactly on the limit, and the
  // fake's own sentence then proves that the drawing got as far as the converter.
  Bytes drawing(209715200 + 1, 'd');
  EXPECT_EQ(dwg_to_dxf(settings_, drawing).error(), "图纸文件过大（超过 200 MB），请先在 CAD 里精简后再插入。");
  EXPECT_FALSE(fs::exists(root_ / "app"));
  drawing.pop_back();
  EXPECT_EQ(dwg_to_dxf(settings_, drawing).error(), "转换结果为空，请确认图纸是否有效。");
  EXPECT_TRUE(tmp_files().empty());
}

TEST_F(ConverterBridgeTest, TheDxfReadIsCapped) {
  settings_.result_limit = 2 * 1024 * 1024;
  // The drawing's content is a decimal number that tells the fake how many zero bytes to write.
  // The sh delimiter is needed because the script contains a parenthesis followed by a quote,
  // which would end a plain raw string.
  install(R"sh(head -c "$(cat "$1")" /dev/zero > "$2")sh");
  EXPECT_EQ(dwg_to_dxf(settings_, bytes_of(std::to_string(2 * 1024 * 1024))).value().size(), 2u * 1024 * 1024);
  EXPECT_EQ(dwg_to_dxf(settings_, bytes_of(std::to_string(2 * 1024 * 1024 + 1))).error(),
            "图纸转换结果过大（超过 2 MB），无法载入。");
  EXPECT_TRUE(tmp_files().empty());
}

TEST_F(ConverterBridgeTest, StandardErrorKeepsItsLastPartCutAtACharacterBoundary) {
  // 40,000 three-byte characters (120,000 bytes), then the final line.
  install(R"(i=0; s=''; while [ $i -lt 1000 ]; do s="$s图图图图图图图图图图"; i=$((i+1)); done
for j in 1 2 3 4; do printf '%s' "$s" >&2; done; printf '\r\nDWG 转换失败：末行\r\n' >&2; exit 1)");
  auto dxf = dwg_to_dxf(settings_, bytes_of("AC1015"));
  ASSERT_FALSE(dxf.ok());
  const std::string& text = dxf.error();
  EXPECT_TRUE(is_valid_utf8(text));
  EXPECT_LE(text.size(), 64u * 1024);
  // At most two bytes of a split character are lost at the front and two for the trimmed line end,
  // so the text stays within eight bytes of the full 64 KiB.
  EXPECT_GT(text.size(), 64u * 1024 - 8);
  EXPECT_EQ(text.rfind("图", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - std::string("DWG 转换失败：末行").size()), "DWG 转换失败：末行");
}

// The first two rows set the boundary: five bytes with room for four leave 9B BE "ab", whose stray
// continuation bytes are dropped, while exactly four bytes stay whole. The literals are split
// because a hex escape would swallow the letters a and b as further digits.
TEST(StderrTailText, CutsAtACharacterBoundaryAndDropsWhatIsNotUtf8) {
  EXPECT_EQ(stderr_tail_text("\xE5\x9B\xBE" "ab", 4), "ab");
  EXPECT_EQ(stderr_tail_text("x\xE5\x9B\xBE", 4), "x\xE5\x9B\xBE");
  // This text fits the limit, so nothing is cut here; the flag says that its front was cut
  // earlier, which makes the leading 9B BE a remainder to drop and not an error.
  EXPECT_EQ(stderr_tail_text("\x9B\xBE" "ab", 4, true), "ab");
  EXPECT_EQ(stderr_tail_text("ab\xff", 8), "");
  // An unfinished character at the end is not forgiven as one at the front is: the whole text is
  // dropped.
  EXPECT_EQ(stderr_tail_text("ab\xE5\x9B", 8), "");
}

}  // namespace
}  // namespace tarnvale
