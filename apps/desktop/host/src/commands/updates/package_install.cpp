/*
 * Unpacks a zip held in memory into a new staging folder, checks the result and exchanges it with
 * the installation. install_update_package runs unpack, check_staged, carry_kept_folders and
 * swap_folders in that order, and the first failed Status ends the run. StagingFolder owns the
 * temporary path throughout, so one destructor clears a half-built tree after a failure and the
 * old installation after a swap. No signature is checked here: the caller must have verified the
 * package bytes already.
 */
#include "commands/updates/package_install.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "commands/files/unique_fd.h"
#include "commands/updates/release_version.h"

namespace tarnvale {

namespace {

namespace fs = std::filesystem;

// Limits the sum of the entry sizes stated in the archive, not the size of a single file; the ULL
// suffix keeps the product in 64 bits.
constexpr std::uint64_t kMaxUnpackedBytes = 2ULL * 1024 * 1024 * 1024;
constexpr const char* kVersionEntry = "version.txt";

std::string system_text(int error) { return std::generic_category().message(error); }

// Relative names of plain files and folders only: no absolute paths, no "." or ".." parts, no
// backslashes, nothing inside the folders the installation keeps.
bool safe_entry_name(const std::string& name, const InstallLayout& layout) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  if (name.find('\0') != std::string::npos) return false;
  // Only one slash is taken off: "lib/" becomes "lib", while "lib//" leaves "lib/", whose empty
  // last part is refused below.
  const std::string body = name.back() == '/' ? name.substr(0, name.size() - 1) : name;  // folders end in "/"
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t slash = body.find('/', start);
    const std::string part = body.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (first) {
      // Only the first part is compared: with "data" kept, "data" and "data/x" are refused but
      // "lib/data" passes. Without this a package could place files where carry_kept_folders later
      // copies the user's own.
      for (const std::string& kept : layout.kept_folders) {
        if (part == kept) return false;
      }
      first = false;
    }
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// Sixteen hex digits from eight random bytes (0xA7 gives "a7"). An empty string means the random
// source failed, and the caller must test for it.
std::string random_suffix() {
  unsigned char raw[8];
  if (RAND_bytes(raw, sizeof raw) != 1) return {};
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

// Closes the archive without writing anything back; it also releases the zip source the archive
// took over.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Removes the folder on every way out of the owning scope. An empty path means there is nothing to
// remove, and removal errors are dropped because a destructor cannot report them.
struct StagingFolder {
  fs::path path;
  bool keep = false;
  ~StagingFolder() {
    if (keep || path.empty()) return;
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

Status longer_than_recorded(const fs::path& target) {
  return Status::failure("更新包已损坏（" + target.filename().string() + " 解开后比记录的长度长）");
}

// Streams one entry to `target` in pieces of up to 64 KiB, creating parent folders as needed.
// `size` is the length stated in the archive, and the entry must match it exactly. A failure can
// leave a partial file, which goes away with the staging folder.
Status write_entry(zip_t* archive, zip_uint64_t index, const fs::path& target, std::uint64_t size, mode_t mode) {
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) return Status::failure("无法创建文件夹 " + target.parent_path().string() + "（" + error.message() + "）");
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen_index(archive, index, 0), zip_fclose);
  if (!entry) return Status::failure(std::string("更新包已损坏（") + zip_strerror(archive) + "）");
  // O_EXCL makes a second entry of the same name fail instead of overwriting the first, and no
  // link at the target is followed.
  UniqueFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
  if (!out.valid()) return Status::failure("无法写入 " + target.string() + "（" + system_text(errno) + "）");
  std::vector<char> buffer(1 << 16);
  // Never exceeds `size`, so `size - written` cannot wrap: with a size of 100000 and 65536
  // written, the next read may bring at most 34464 bytes.
  std::uint64_t written = 0;
  while (true) {
    const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (got < 0) return Status::failure("更新包已损坏（" + std::string(zip_file_strerror(entry.get())) + "）");
    if (got == 0) break;
    // The directory's size is what the total was judged by; an entry that inflates past it is refused
    // before the surplus reaches the disk.
    if (static_cast<std::uint64_t>(got) > size - written) return longer_than_recorded(target);
    // write() may take fewer bytes than offered, so the loop goes on from `done`; an interrupted
    // call is simply repeated.
    for (zip_int64_t done = 0; done < got;) {
      const ssize_t n = ::write(out.get(), buffer.data() + done, static_cast<std::size_t>(got - done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return Status::failure("无法写入 " + target.string() + "（" + system_text(errno) + "）");
      }
      done += n;
    }
    written += static_cast<std::uint64_t>(got);
  }
  // Surplus bytes were refused in the loop, so this catches an entry that ended too early.
  if (written != size) return Status::failure("更新包已损坏（" + target.filename().string() + " 的长度不符）");
  // The mode given to open() is cut by the umask (077 turns 0755 into 0700), so it is set again
  // here. The fsync puts the content on disk before the swap can make it the live installation.
  if (::fchmod(out.get(), mode) != 0 || ::fsync(out.get()) != 0) {
    return Status::failure("无法写入 " + target.string() + "（" + system_text(errno) + "）");
  }
  return {};
}

Status unpack(const Bytes& package, const InstallLayout& layout, const fs::path& staging) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves ownership of the buffer with the caller: the archive reads straight from
  // `package`, which must outlive it.
  zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
  if (!source) return Status::failure("更新包不是 zip 文件");
  std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    // A failed open leaves the source with the caller; after a successful one the archive owns it,
    // so it is freed only on this path.
    zip_source_free(source);
    zip_error_fini(&error);
    return Status::failure("更新包不是 zip 文件");
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  std::uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
      return Status::failure("更新包已损坏");
    }
    // A missing name becomes empty, which safe_entry_name refuses.
    const std::string name = stat.name ? stat.name : "";
    if (!safe_entry_name(name, layout)) return Status::failure("更新包含有不允许的条目“" + name + "”");
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive.get(), static_cast<zip_uint64_t>(i), 0, &system, &attributes);
    // Archives made on Unix keep the file mode in the upper 16 bits: 0x81ED0000 gives 0x81ED,
    // octal 100755, a plain file with mode 755. For other systems 0 stands for "no type and no
    // permissions known".
    const mode_t unix_mode = system == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
    // Many zip tools store only the permission bits; an entry without a file type is a plain file
    // (or a folder when its name ends in "/"). Links, devices and pipes carry their type and are refused.
    const mode_t file_type = unix_mode & S_IFMT;
    if (file_type != 0 && file_type != S_IFREG && file_type != S_IFDIR) {
      return Status::failure("更新包含有不允许的条目“" + name + "”（既非文件也非文件夹）");
    }
    // Joining an absolute name would discard `staging`, so the name check has to come first.
    const fs::path target = staging / name;
    if (name.back() == '/' || S_ISDIR(unix_mode)) {
      std::error_code made;
      fs::create_directories(target, made);
      if (made) return Status::failure("无法创建文件夹 " + target.string() + "（" + made.message() + "）");
      continue;
    }
    total += stat.size;
    if (total > kMaxUnpackedBytes) return Status::failure("更新包解开后超过 2 GiB");
    // Only 0755 or 0644 reaches the disk, whatever other bits the archive carries. The program
    // file is made executable even when the archive stores no permissions.
    const bool executable = (unix_mode & 0111) != 0 || name == layout.program_name;
    if (Status written = write_entry(archive.get(), static_cast<zip_uint64_t>(i), target, stat.size,
                                     executable ? 0755 : 0644);
        !written.ok()) {
      return written;
    }
  }
  return {};
}

Status check_staged(const fs::path& staging, const InstallLayout& layout, const std::string& version) {
  // lstat does not follow links, so a link or a folder under the program's name is refused like a
  // missing file.
  struct stat program {};
  if (::lstat((staging / layout.program_name).c_str(), &program) != 0 || !S_ISREG(program.st_mode)) {
    return Status::failure("更新包中没有程序文件“" + layout.program_name + "”");
  }
  std::FILE* file = std::fopen((staging / kVersionEntry).c_str(), "rb");
  if (!file) return Status::failure(std::string("更新包中没有“") + kVersionEntry + "”");
  char buffer[128];
  const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  std::string stated(buffer, got);
  while (!stated.empty() && (stated.back() == '\n' || stated.back() == '\r' || stated.back() == ' ')) stated.pop_back();
  // Also false when the stated text is no version at all, so an empty or garbled file ends here
  // too.
  if (!same_release_version(stated, version)) {
    return Status::failure("更新包的版本“" + stated + "”与更新清单的版本“" + version + "”不符");
  }
  return {};
}

Status carry_kept_folders(const fs::path& staging, const InstallLayout& layout) {
  for (const std::string& kept : layout.kept_folders) {
    const fs::path from = layout.installation / kept;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(from, error))) continue;
    // Links are copied as links, not as what they point to. Because this is a copy, the
    // installation still has its folders if a later step fails.
    fs::copy(from, staging / kept, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) return Status::failure("无法保留 " + from.string() + "（" + error.message() + "）");
  }
  return {};
}

// Exchanges the two folders in one step; where the file system cannot, moves the installation aside
// and the staging folder in, and moves it back when the second step fails.
Status swap_folders(const fs::path& staging, const fs::path& installation) {
  if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, installation.c_str(), RENAME_EXCHANGE) == 0) return {};
  // These three errors mean the exchange is not supported, so the two-step way is tried; with
  // another error, such as missing permission, nothing has moved and the update ends.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    return Status::failure("无法替换 " + installation.string() + "（" + system_text(errno) + "）");
  }
  const fs::path aside = staging.string() + ".old";
  if (::rename(installation.c_str(), aside.c_str()) != 0) {
    return Status::failure("无法替换 " + installation.string() + "（" + system_text(errno) + "）");
  }
  if (::rename(staging.c_str(), installation.c_str()) != 0) {
    // Saved first because the rename back may overwrite errno.
    const int error = errno;
    ::rename(aside.c_str(), installation.c_str());
    return Status::failure("无法替换 " + installation.string() + "（" + system_text(error) + "）");
  }
  // Puts the old installation where the caller's StagingFolder will delete it, as after an
  // exchange. If that fails it is deleted here; the new version is already in place, so the result
  // is still success.
  if (::rename(aside.c_str(), staging.c_str()) != 0) {
    std::error_code ignored;
    fs::remove_all(aside, ignored);
  }
  return {};
}

}  // namespace

Status install_update_package(const Bytes& package, const InstallLayout& layout, const std::string& version) {
  if (layout.installation.empty() || layout.program_name.empty()) return Status::failure("不知道本程序的安装位置");
  const std::string suffix = random_suffix();
  if (suffix.empty()) return Status::failure("无法取得随机数");
  const fs::path installation = layout.installation.lexically_normal();
  const std::string folder_name = installation.filename().empty() ? installation.parent_path().filename().string()
                                                                  : installation.filename().string();
  StagingFolder staging;
  staging.path = installation.parent_path() / ("." + folder_name + ".update-" + suffix);
  if (::mkdir(staging.path.c_str(), 0755) != 0) {
    const int error = errno;
    // Clearing the path keeps the destructor from deleting a folder this call did not create.
    staging.path.clear();
    return Status::failure("无法在 " + installation.parent_path().string() + " 中准备安装（" + system_text(error) + "）");
  }
  // These steps up to the swap write only to the staging folder, so the swap must stay last. The
  // kept folders are copied only once the package has passed its checks.
  if (Status s = unpack(package, layout, staging.path); !s.ok()) return s;
  if (Status s = check_staged(staging.path, layout, version); !s.ok()) return s;
  if (Status s = carry_kept_folders(staging.path, layout); !s.ok()) return s;
  if (Status s = swap_folders(staging.path, installation); !s.ok()) return s;
  // The staging path now holds the old installation, which the destructor removes.
  return {};
}

}  // namespace tarnvale
