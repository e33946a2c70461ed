/*
 * Turns a drawing held in memory into DXF bytes by way of two files in the "tmp" folder and one
 * run of an external program. Refusals that leave nothing behind come first: the size, then the
 * program's place and digest; folders and files are made only after these. Once the input is
 * written, a guard object removes the temporary files on every return. Failures come back as an
 * Outcome with a text for the user, and no state is kept between calls.
 */
#include "commands/converter/dwg_to_dxf.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "commands/assets/application_data_folder.h"
#include "commands/assets/digest.h"
#include "commands/converter/leftover_files.h"
#include "commands/files/file_io.h"
#include "commands/files/system_error_text.h"
#include "commands/files/unicode_text.h"
#include "commands/files/unique_fd.h"
#include "tarnvale/build_config.h"
#include "tarnvale/converter_digest.h"

namespace tarnvale {

namespace fs = std::filesystem;

namespace {

using Result = Outcome<Bytes>;

// The converter gets the same token twice: in this variable and as its third argument.
constexpr const char* kTokenVariable = "TARNVALE_CONVERT_TOKEN";

// Removes the temporary files of one conversion on every way out, ignoring failures (an output file
// the converter never wrote, for instance), and the partial result of a converter stopped mid-write.
class TemporaryFiles {
 public:
  TemporaryFiles(fs::path input, fs::path output) : input_(std::move(input)), output_(std::move(output)) {}
  TemporaryFiles(const TemporaryFiles&) = delete;
  TemporaryFiles& operator=(const TemporaryFiles&) = delete;
  ~TemporaryFiles() {
    ::unlink(input_.c_str());
    ::unlink(output_.c_str());
    // The partial file's ending is not known here, so the folder is searched for names built from
    // the output's own name.
    remove_converter_partial_output(output_);
  }

 private:
  fs::path input_, output_;
};

bool can_look_up(const fs::path& path) {
  struct stat st {};
  // stat follows links, so a link to nothing counts as missing. Whether the file is usable is
  // settled later, by opening and hashing it.
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Hashes the converter through the descriptor that will be executed.
Outcome<std::string> digest_of(int fd) {
  Sha256 sha;
  std::uint8_t buffer[1 << 16];
  // Reads up to 64 KiB at a time until read answers 0: a file of 150,000 bytes typically comes as
  // 65,536, 65,536 and 18,928.
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A read interrupted by a signal is tried again; giving up would refuse an intact converter.
      if (errno == EINTR) continue;
      return Outcome<std::string>::failure(last_system_error_text());
    }
    if (n == 0) break;
    sha.update(buffer, static_cast<std::size_t>(n));
  }
  return sha.hex();
}

Outcome<std::string> conversion_token() {
  std::uint8_t raw[16];
  if (RAND_bytes(raw, sizeof raw) != 1) return Outcome<std::string>::failure("无法取得随机数");
  // The token travels as an argument and an environment entry, and neither can carry a zero byte,
  // so the raw bytes are turned into text.
  return hex_text(raw, sizeof raw);
}

// Creates the input file exclusively (never through a link or over a file that is there) and writes it.
Status write_input(const fs::path& path, const Bytes& data) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) return Status::failure(last_system_error_text());
  // A failure here leaves a partly written file behind; the caller removes it.
  if (!write_all(fd.get(), data.data(), data.size())) return Status::failure(last_system_error_text());
  return {};
}

Outcome<fs::path> own_program_file() {
  std::error_code ec;
  // This link leads to the running program whatever the working folder or argv[0] is.
  fs::path path = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return Outcome<fs::path>::failure(ec.message());
  return path;
}

}  // namespace

ConverterSettings default_converter_settings() {
  ConverterSettings settings;
  // Stored as a function, so the program is located at each conversion and a failure is reported
  // there, not while the settings are built.
  settings.program_file = own_program_file;
  settings.development_converter = build_config::kDevelopmentConverter;
  settings.expected_digest = build_config::kConverterSha256;
  settings.app_data = default_application_data_folder();
  return settings;
}

std::string drawing_too_large_text(std::size_t limit) {
  // Whole MB, rounded down: 209,715,200 / 1,048,576 gives 200.
  return "图纸文件过大（超过 " + std::to_string(limit / (1024 * 1024)) + " MB），请先在 CAD 里精简后再插入。";
}

std::string drawing_too_large_text(const ConverterSettings& settings) {
  return drawing_too_large_text(settings.size_limit);
}

Result dwg_to_dxf(const ConverterSettings& settings, const Bytes& drawing) {
  // Checked here too, for callers that did not ask first. A drawing of exactly the limit passes.
  if (drawing.size() > settings.size_limit) return Result::failure(drawing_too_large_text(settings));
  // program_file must be set: calling an empty std::function throws.
  auto program = settings.program_file();
  if (!program.ok()) return Result::failure("找不到程序目录：" + program.error());

  fs::path converter;
  // A converter beside the program wins. If its digest is wrong the conversion fails; the
  // development one is not tried instead.
  if (program.value().has_parent_path() && can_look_up(program.value().parent_path() / settings.converter_file_name)) {
    converter = program.value().parent_path() / settings.converter_file_name;
  } else if (can_look_up(settings.development_converter)) {
    converter = settings.development_converter;
  } else {
    return Result::failure("缺少图纸转换组件 plintor.exe，请重新安装 Tarnvale。");
  }

  // One descriptor is hashed and then executed: what runs is what was checked.
  UniqueFd program_fd(::open(converter.c_str(), O_RDONLY | O_CLOEXEC));
  if (program_fd.get() < 0) return Result::failure("读取图纸转换组件失败：" + last_system_error_text());
  auto digest = digest_of(program_fd.get());
  if (!digest.ok()) return Result::failure("读取图纸转换组件失败：" + digest.error());
  // Compared as text, so the expected digest must be in the same letter case, and an empty one
  // matches nothing.
  if (digest.value() != settings.expected_digest) {
    return Result::failure("图纸转换组件已被修改，为安全起见已阻止运行，请重新安装 Tarnvale。");
  }

  auto app_data = settings.app_data();
  if (!app_data.ok()) return Result::failure(app_data.error());
  const fs::path tmp = app_data.value() / "tmp";
  Status tmp_made = create_private_folders(tmp);
  if (!tmp_made.ok()) return Result::failure("创建临时目录失败：" + tmp_made.error());

  const std::string stamp = temporary_file_stamp();
  const std::string pid = std::to_string(::getpid());
  // Process 4321 with stamp 17 gives "dwg-4321-17.dwg". The leftover sweep reads the process
  // number back out of this name, so both must change together.
  const fs::path input = tmp / ("dwg-" + pid + "-" + stamp + ".dwg");
  const fs::path output = tmp / ("dxf-" + pid + "-" + stamp + ".dxf");
  struct stat st {};
  // lstat also sees a link that leads nowhere. Checked before the input is written, so there is
  // nothing to remove on this return.
  if (::lstat(output.c_str(), &st) == 0) return Result::failure("写入临时图纸失败：" + system_error_text(EEXIST));
  Status written = write_input(input, drawing);
  if (!written.ok()) {
    // EEXIST means the file was there before this call and is not ours to delete; after another
    // failure it may be our own half-written one. The two are told apart by the wording alone.
    if (written.error() != system_error_text(EEXIST)) ::unlink(input.c_str());
    return Result::failure("写入临时图纸失败：" + written.error());
  }
  // Made only now that the input is this call's own; any earlier, it would delete a file that was
  // already there.
  TemporaryFiles cleanup(input, output);

  auto token = conversion_token();
  if (!token.ok()) return Result::failure("无法启动图纸转换组件：" + token.error());
  auto run = run_converter(program_fd.get(), converter.string(), {input.string(), output.string(), token.value()},
                           {std::string(kTokenVariable) + "=" + token.value()}, settings.limits);
  if (!run.ok()) return Result::failure("无法启动图纸转换组件：" + run.error());

  const ConverterEnd& end = run.value();
  switch (end.how) {
    case ConverterEnd::How::status_failed:
      return Result::failure("图纸转换组件运行失败：" + end.status_error);
    case ConverterEnd::How::timed_out:
      return Result::failure("图纸转换超时（超过 60 秒），请确认图纸是否过大或已损坏。");
    case ConverterEnd::How::cancelled:
      return Result::failure("图纸转换已取消");
    case ConverterEnd::How::exited:
      break;
  }
  // A converter killed by a signal ends up here as well: signal 9 gives 137. Its standard error is
  // the message, with a general text when that is blank or was not UTF-8.
  if (end.exit_code != 0) {
    std::string message = trim_unicode_whitespace(end.stderr_text);
    return Result::failure(message.empty() ? "图纸转换失败" : message);
  }
  // Made before the read so that the same text can be recognised in the error and passed on
  // without the prefix for read failures.
  const std::string too_large =
      "图纸转换结果过大（超过 " + std::to_string(settings.result_limit / (1024 * 1024)) + " MB），无法载入。";
  auto dxf = read_whole_file(output, settings.result_limit, too_large);
  if (!dxf.ok()) {
    if (dxf.error() == too_large) return Result::failure(too_large);
    return Result::failure("读取转换结果失败：" + dxf.error());
  }
  // The result is in memory by now, so the guard may delete the output file on return.
  return dxf;
}

}  // namespace tarnvale
