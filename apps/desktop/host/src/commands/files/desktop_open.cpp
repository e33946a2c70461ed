#include "commands/files/desktop_open.h"

#include <sys/stat.h>

#include <filesystem>

#include "commands/files/file_io.h"
#include "commands/files/web_address.h"

namespace tarnvale {

namespace fs = std::filesystem;

namespace {

// The desktop opener, started without a shell; the path or address is its one argument.
constexpr const char* kOpener = "xdg-open";

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string lower_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

Status show_in_folder(const std::string& path, const Launcher& launch) {
  if (path.empty() || holds_nul(path)) return Status::failure("找不到文件所在位置");
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  if (trimmed == "/") return Status::failure("找不到文件所在位置");
  // The opener has no way to select an item, so an existing file is shown by its folder as well. An
  // absolute path can never be taken for one of the opener's options.
  std::error_code ec;
  const fs::path absolute = fs::absolute(fs::path(trimmed), ec);
  if (ec || !absolute.has_parent_path()) return Status::failure("找不到文件所在位置");
  const fs::path folder = absolute.parent_path();
  // Only a folder is handed over: the opener would start a program or open a document just as well,
  // and the parent of ".../tool.desktop/anything" is a launcher, not the place where a file lives.
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Status::failure("找不到文件所在位置");
  auto started = launch({kOpener, folder.string()});
  if (!started.ok()) return Status::failure("打开资源管理器失败：" + started.error());
  return {};
}

Status open_website(const std::string& url, const std::string& allowed_domain, const Launcher& launch) {
  auto address = parse_web_address(url);
  if (!address) return Status::failure("链接格式不正确");
  if (!address->is_http()) return Status::failure("只支持 http / https 链接");
  const std::string domain = lower_ascii(allowed_domain);
  const bool allowed = address->host_kind == HostKind::domain && !domain.empty() &&
                       (address->host == domain || ends_with(address->host, "." + domain));
  if (!allowed) return Status::failure("这个链接不在允许打开的域名内");
  auto started = launch({kOpener, address->serialise()});
  if (!started.ok()) return Status::failure("打开浏览器失败：" + started.error());
  return {};
}

}  // namespace tarnvale
