#include "commands/files/file_io.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "commands/files/in_place_backup.h"
#include "commands/files/system_error_text.h"
#include "commands/files/unique_fd.h"

namespace tarnvale {

namespace fs = std::filesystem;

bool holds_nul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

namespace {

constexpr const char* kNulInPath = "路径中含有空字符";
constexpr const char* kNotARegularFile = "目标不是普通文件";

// Follows symbolic links to the file that a write should replace; a dangling link yields the path it names.
fs::path follow_links(fs::path path) {
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    fs::path next = fs::read_symlink(path, ec);
    if (ec) return path;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path;
}

std::string random_suffix() {
  std::uint8_t raw[6];
  if (::getrandom(raw, sizeof raw, 0) != static_cast<ssize_t>(sizeof raw)) {
    // No random source: the process id and a counter still keep names apart within this host.
    static unsigned counter = 0;
    return std::to_string(::getpid()) + "-" + std::to_string(++counter);
  }
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : raw) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

constexpr std::string_view kTemporaryMark = ".tmp-";

bool every_character(std::string_view text, bool (*accepted)(char)) {
  for (char c : text) {
    if (!accepted(c)) return false;
  }
  return !text.empty();
}

bool is_lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_atomic_write_temporary_name(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return false;
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark < 2) return false;  // the target's name is not empty
  const std::string_view suffix = name.substr(mark + kTemporaryMark.size());
  if (suffix.size() == 12 && every_character(suffix, is_lower_hex)) return true;
  const std::size_t dash = suffix.find('-');
  return dash != std::string_view::npos && every_character(suffix.substr(0, dash), is_digit) &&
         every_character(suffix.substr(dash + 1), is_digit);
}

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

namespace {

// Opens a regular file for reading; anything else (a folder, a device, a pipe) is refused with the
// sentence that says so. The size is the file's size when it was opened.
bool open_regular_file(const fs::path& path, UniqueFd& fd, std::uint64_t& size, std::string& error) {
  if (holds_nul(path.native())) {
    error = kNulInPath;
    return false;
  }
  // Non-blocking open: a FIFO must not hold the caller until some writer appears.
  fd.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
    error = last_system_error_text();
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = system_error_text(EISDIR);
    return false;
  }
  // Devices and pipes have no end to read to (think of /dev/zero); only regular files are read.
  if (!S_ISREG(st.st_mode)) {
    error = kNotARegularFile;
    return false;
  }
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  return true;
}

// Appends what `fd` holds until its end or until `out` holds `limit` bytes; false when more follows
// (`more` is then set) or a read fails (the error text is set).
bool read_into(int fd, Bytes& out, std::size_t limit, bool& more, std::string& error) {
  std::uint8_t buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = last_system_error_text();
      return false;
    }
    if (n == 0) return true;
    const std::size_t room = limit - out.size();
    if (static_cast<std::size_t>(n) > room) {
      out.insert(out.end(), buffer, buffer + room);
      more = true;
      return false;
    }
    out.insert(out.end(), buffer, buffer + n);
  }
}

}  // namespace

Outcome<Bytes> read_whole_file(const fs::path& path, std::size_t limit, std::string_view too_large_text) {
  std::uint64_t size = 0;
  std::string error;
  UniqueFd fd;
  if (!open_regular_file(path, fd, size, error)) return Outcome<Bytes>::failure(error);
  if (size > limit) return Outcome<Bytes>::failure(std::string(too_large_text));
  Bytes out;
  out.reserve(static_cast<std::size_t>(size));
  bool more = false;
  if (!read_into(fd.get(), out, limit, more, error)) {
    return Outcome<Bytes>::failure(more ? std::string(too_large_text) : error);
  }
  return out;
}

Outcome<Bytes> read_file_head(const fs::path& path, std::size_t count) {
  std::uint64_t size = 0;
  std::string error;
  UniqueFd fd;
  if (!open_regular_file(path, fd, size, error)) return Outcome<Bytes>::failure(error);
  Bytes out;
  out.reserve(count);
  bool more = false;
  if (!read_into(fd.get(), out, count, more, error) && !more) return Outcome<Bytes>::failure(error);
  return out;
}

Status write_file_atomically(const fs::path& requested, const std::uint8_t* data, std::size_t size,
                             const AtomicWriteOptions& options) {
  if (holds_nul(requested.native())) return Status::failure(kNulInPath);
  const fs::path target = follow_links(requested);

  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists) {
    if (options.keep_existing) return {};
    if (S_ISDIR(existing.st_mode)) return Status::failure(system_error_text(EISDIR));
    if (!S_ISREG(existing.st_mode)) return Status::failure(kNotARegularFile);
    // Replacing by rename needs only the folder's permission; a file that may not be written stays.
    if (::access(target.c_str(), W_OK) != 0) return Status::failure(last_system_error_text());
  }

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string base = target.filename().string();
  fs::path temporary;
  int raw_fd = -1;
  for (int attempt = 0; attempt < 16 && raw_fd < 0; ++attempt) {
    temporary = folder / ("." + base + std::string(kTemporaryMark) + random_suffix());
    raw_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    static_cast<mode_t>(options.new_file_mode));
    if (raw_fd < 0 && errno != EEXIST) break;
  }
  if (raw_fd < 0) {
    // A file the user may write in a folder they may not: only an in-place write can save it.
    if (exists && !options.keep_existing && !options.exact_mode && (errno == EACCES || errno == EPERM)) {
      auto backups = options.in_place_backups ? options.in_place_backups() : default_in_place_backup_folder()();
      if (!backups.ok()) return Status::failure("备份原文件失败：" + backups.error());
      return write_in_place_with_backup(target, data, size, backups.value());
    }
    return Status::failure(last_system_error_text());
  }
  UniqueFd fd(raw_fd);

  auto fail = [&](int error_number) {
    ::unlink(temporary.c_str());
    return Status::failure(system_error_text(error_number));
  };
  if (options.exact_mode) {
    if (::fchmod(fd.get(), static_cast<mode_t>(options.new_file_mode)) != 0) return fail(errno);
  } else if (exists && ::fchmod(fd.get(), existing.st_mode & 07777) != 0) {
    return fail(errno);
  }
  if (!write_all(fd.get(), data, size)) return fail(errno);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (fd.close_checked() != 0) return fail(errno);

  if (options.keep_existing) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
      const int error_number = errno;
      if (error_number == EEXIST) {
        ::unlink(temporary.c_str());
        return {};
      }
      if (error_number != EINVAL) return fail(error_number);
      // A file system without RENAME_NOREPLACE: a hard link cannot replace an existing name either.
      if (::link(temporary.c_str(), target.c_str()) != 0 && errno != EEXIST) return fail(errno);
      ::unlink(temporary.c_str());
    }
  } else if (::rename(temporary.c_str(), target.c_str()) != 0) {
    return fail(errno);
  }

  // Make the rename itself durable; a folder that cannot be synced does not undo the write.
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return {};
}

}  // namespace tarnvale
