#include "commands/files/in_place_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

#include "commands/assets/application_data_folder.h"
#include "commands/assets/digest.h"
#include "commands/converter/leftover_files.h"
#include "commands/files/file_io.h"
#include "commands/files/system_error_text.h"
#include "commands/files/unique_fd.h"

namespace tarnvale {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCopySuffix = ".copy";
constexpr std::string_view kRecordSuffix = ".record";
constexpr std::string_view kRecordHeader = "tarnvale in-place write\n";

// What the interrupted write was to leave in its file.
struct WriteRecord {
  fs::path target;
  std::uint64_t size = 0;
  std::string sha256;
};

std::string record_text(const WriteRecord& record) {
  // The path goes last and runs to the end, so that any byte a path may hold survives.
  return std::string(kRecordHeader) + "size " + std::to_string(record.size) + "\nsha256 " + record.sha256 +
         "\ntarget " + record.target.native();
}

std::optional<WriteRecord> record_of(std::string_view text) {
  if (text.substr(0, kRecordHeader.size()) != kRecordHeader) return std::nullopt;
  text.remove_prefix(kRecordHeader.size());
  WriteRecord record;
  const auto take_line = [&text](std::string_view key, std::string_view& value) {
    if (text.substr(0, key.size()) != key) return false;
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    value = text.substr(key.size(), end - key.size());
    text.remove_prefix(end + 1);
    return true;
  };
  std::string_view size, sha256;
  if (!take_line("size ", size) || !take_line("sha256 ", sha256)) return std::nullopt;
  const auto [end, ec] = std::from_chars(size.data(), size.data() + size.size(), record.size);
  if (ec != std::errc() || end != size.data() + size.size() || sha256.size() != 64) return std::nullopt;
  record.sha256 = std::string(sha256);
  constexpr std::string_view kTarget = "target ";
  if (text.substr(0, kTarget.size()) != kTarget || text.size() == kTarget.size()) return std::nullopt;
  record.target = fs::path(std::string(text.substr(kTarget.size())));
  return record;
}

std::string sha256_of(const std::uint8_t* data, std::size_t size) {
  Sha256 sha;
  sha.update(data, size);
  return sha.hex();
}

// Copies everything readable from `from` to `to`, then flushes `to` to disk; false with errno set.
bool copy_and_flush(int from, int to) {
  static constexpr std::size_t kChunk = std::size_t{1} << 20;
  std::vector<std::uint8_t> buffer(kChunk);
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    if (!write_all(to, buffer.data(), static_cast<std::size_t>(n))) return false;
  }
  return ::fsync(to) == 0;
}

void flush_folder(const fs::path& folder) {
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

// Gives `target` the content of `copy` again, in place; false with errno set.
bool put_back(const fs::path& copy, const fs::path& target) {
  UniqueFd from(::open(copy.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (from.get() < 0) return false;
  UniqueFd to(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (to.get() < 0) return false;
  return copy_and_flush(from.get(), to.get()) && to.close_checked() == 0;
}

// Whether `target` holds exactly what the record says the write was to leave; read in parts, since a
// document may be large.
bool holds(const fs::path& target, const WriteRecord& record) {
  UniqueFd fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) != record.size) {
    return false;
  }
  Sha256 sha;
  std::vector<std::uint8_t> buffer(std::size_t{1} << 20);
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    sha.update(buffer.data(), static_cast<std::size_t>(n));
  }
  return sha.hex() == record.sha256;
}

// The process of a backup name "<pid>-<stamp>" + suffix; none for any other name.
std::optional<pid_t> writer_of(std::string_view name, std::string_view suffix) {
  if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) return std::nullopt;
  name.remove_suffix(suffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return std::nullopt;
  for (char c : name) {
    if (c != '-' && (c < '0' || c > '9')) return std::nullopt;
  }
  if (name.find('-', dash + 1) != std::string_view::npos) return std::nullopt;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
  if (ec != std::errc() || end != name.data() + dash || pid <= 0) return std::nullopt;
  return pid;
}

bool is_regular_entry(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

FolderProvider default_in_place_backup_folder() {
  return []() -> Outcome<fs::path> {
    auto data = default_application_data_folder()();
    if (!data.ok()) return data;
    return data.value() / kInPlaceBackupFolderName;
  };
}

Status write_in_place_with_backup(const fs::path& target, const std::uint8_t* data, std::size_t size,
                                  const fs::path& backups) {
  const auto refused = [](const std::string& cause) { return Status::failure("备份原文件失败：" + cause); };
  Status made = create_private_folders(backups);
  if (!made.ok()) return refused(made.error());
  const std::string id = std::to_string(::getpid()) + "-" + temporary_file_stamp();
  const fs::path copy = backups / (id + std::string(kCopySuffix));
  const fs::path record = backups / (id + std::string(kRecordSuffix));

  // 1: the old content, whole and on disk, before anything of it is changed.
  {
    UniqueFd from(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0) return Status::failure(last_system_error_text());
    UniqueFd to(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.get() < 0) return refused(last_system_error_text());
    if (!copy_and_flush(from.get(), to.get()) || to.close_checked() != 0) {
      const std::string cause = last_system_error_text();
      ::unlink(copy.c_str());
      return refused(cause);
    }
  }
  // 2: what the write will leave, so that the next start can tell a finished write from a broken one.
  std::error_code no_working_folder;
  fs::path whole = fs::absolute(target, no_working_folder);
  if (no_working_folder) {
    ::unlink(copy.c_str());
    return refused(no_working_folder.message());
  }
  const WriteRecord what{std::move(whole), size, sha256_of(data, size)};
  const std::string text = record_text(what);
  AtomicWriteOptions private_file;
  private_file.new_file_mode = 0600;
  private_file.exact_mode = true;
  Status recorded = write_file_atomically(record, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), private_file);
  if (!recorded.ok()) {
    ::unlink(copy.c_str());
    return refused(recorded.error());
  }
  flush_folder(backups);

  // 3: the write itself. Failing half-way, the old content is put back at once; should even that fail,
  // the copy and its record stay for the next start.
  const auto settle = [&] {
    ::unlink(record.c_str());
    ::unlink(copy.c_str());
    flush_folder(backups);
  };
  UniqueFd fd(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.get() < 0) {
    const std::string cause = last_system_error_text();
    settle();
    return Status::failure(cause);
  }
  if (!write_all(fd.get(), data, size) || ::fsync(fd.get()) != 0 || fd.close_checked() != 0) {
    const std::string cause = last_system_error_text();
    fd.reset();
    if (put_back(copy, target)) settle();
    return Status::failure(cause);
  }
  // 4: done; the record goes first, since a copy without one is never put back.
  settle();
  return {};
}

std::vector<InterruptedWrite> recover_interrupted_writes(const fs::path& backups,
                                                         const std::function<bool(pid_t)>& is_running) {
  std::vector<InterruptedWrite> out;
  const pid_t self = ::getpid();
  // Our own process id in a name is one an earlier process had: this one has written nothing yet.
  const auto ended = [&](pid_t pid) { return pid == self || !is_running(pid); };
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(backups, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  for (const std::string& name : names) {
    const auto pid = writer_of(name, kRecordSuffix);
    if (!pid || !ended(*pid) || !is_regular_entry(backups / name)) continue;
    const fs::path record_path = backups / name;
    const fs::path copy = backups / (name.substr(0, name.size() - kRecordSuffix.size()) + std::string(kCopySuffix));
    auto text = read_whole_file(record_path, 1 << 20);
    if (!text.ok()) continue;
    const auto record = record_of(std::string_view(reinterpret_cast<const char*>(text.value().data()), text.value().size()));
    if (!record) continue;  // not one of ours: left alone
    if (!is_regular_entry(copy) || holds(record->target, *record)) {
      ::unlink(record_path.c_str());
      ::unlink(copy.c_str());
      continue;
    }
    if (put_back(copy, record->target)) {
      ::unlink(record_path.c_str());
      ::unlink(copy.c_str());
      out.push_back({record->target, true, {}});
    } else {
      out.push_back({record->target, false, copy});
    }
  }
  // A copy without its record belongs to a write that never began, or that finished.
  for (const std::string& name : names) {
    const auto pid = writer_of(name, kCopySuffix);
    if (!pid || !ended(*pid)) continue;
    const std::string record_name = name.substr(0, name.size() - kCopySuffix.size()) + std::string(kRecordSuffix);
    struct stat st {};
    if (::lstat((backups / record_name).c_str(), &st) == 0 || !is_regular_entry(backups / name)) continue;
    ::unlink((backups / name).c_str());
  }
  flush_folder(backups);
  return out;
}

std::string interrupted_writes_notice(const std::vector<InterruptedWrite>& writes) {
  std::string restored, kept;
  for (const InterruptedWrite& write : writes) {
    if (write.restored) {
      restored += (restored.empty() ? "" : "、") + ("“" + write.target.string() + "”");
    } else {
      kept += "未能恢复“" + write.target.string() + "”，保存前的内容在“" + write.kept_copy.string() + "”。";
    }
  }
  std::string notice;
  if (!restored.empty()) notice = "上次保存时程序意外中断，已将 " + restored + " 恢复为保存前的内容。";
  return notice + kept;
}

}  // namespace tarnvale
