#include "commands/startup_cleanup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "commands/files/file_io.h"
#include "commands/files/in_place_backup.h"

namespace tarnvale {

namespace fs = std::filesystem;

namespace {

// The atomic writer's temporary files in `folder`; a folder or a link of such a name is no file of
// ours to remove (unlink never follows a link, but a link is not what the writer makes either).
void remove_atomic_write_leftovers(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!is_atomic_write_temporary_name(it->path().filename().string())) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(it->path().c_str());
  }
}

}  // namespace

std::string clean_up_after_earlier_runs(const FolderProvider& program_data, const FolderProvider& app_data,
                                        const std::function<bool(pid_t)>& is_running) {
  std::string notice;
  if (program_data) {
    auto settings = program_data();
    if (settings.ok()) remove_atomic_write_leftovers(settings.value());
  }
  if (!app_data) return notice;
  auto data = app_data();
  if (!data.ok()) return notice;
  const fs::path backups = data.value() / kInPlaceBackupFolderName;
  notice = interrupted_writes_notice(recover_interrupted_writes(backups, is_running));
  for (const char* below : {"", "assets", "tmp", kInPlaceBackupFolderName}) remove_atomic_write_leftovers(data.value() / below);
  remove_leftover_conversion_files(data.value() / "tmp", is_running);
  return notice;
}

}  // namespace tarnvale
