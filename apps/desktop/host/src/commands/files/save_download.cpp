/*
 * Lets the user choose where bytes sent by the page are saved, then writes them there. The
 * proposed name only prefills the dialog; the write happens in the dialog's callback, to the path
 * it gives back. The reply ends as a rejection with a sentence, as null, or as the written path.
 */
#include "commands/files/save_download.h"

#include <utility>

#include "commands/files/file_io.h"
#include "core/host_application.h"

namespace tarnvale {

std::optional<std::string> download_file_name(std::string_view proposed) {
  if (holds_nul(proposed)) return std::nullopt;
  const std::size_t slash = proposed.find_last_of("/\\");
  std::string name(slash == std::string_view::npos ? proposed : proposed.substr(slash + 1));
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  if (name.empty()) return std::nullopt;
  return name;
}

void add_save_download_command(CommandTable& table) {
  table.add("save_download", [](CommandCall& call) {
    const std::string proposed = call.args.text("fileName");
    Bytes data = call.args.bytes("data");
    const std::optional<std::string> name = download_file_name(proposed);
    if (!name) return call.reply.reject("文件名无效");
    HostWindow* window = call.app ? call.app->window(call.caller_label) : nullptr;
    if (!window) return call.reply.reject("找不到窗口");
    FileDialogOptions options;
    options.save = true;
    options.default_path = *name;
    const std::size_t dot = name->find_last_of('.');
    // Only the last extension counts: "a.tar.gz" offers the filter "gz (*.gz)". A name without a
    // dot gets no filter.
    if (dot != std::string::npos && dot + 1 < name->size()) {
      const std::string extension = name->substr(dot + 1);
      options.filters.push_back(FileFilter{extension + " (*." + extension + ")", {extension}});
    }
    call.app->show_file_dialog(*window, options,
                               [reply = call.reply, data = std::move(data)](FileDialogResult chosen) mutable {
                                 // A dialog closed without a choice is no error: it resolves with
                                 // null, and nothing is written.
                                 if (!chosen || chosen->empty() || chosen->front().empty()) return reply.resolve(nullptr);
                                 const std::string& path = chosen->front();
                                 auto written = write_file_atomically(path, data);
                                 if (!written.ok()) return reply.reject("写入文件失败：" + written.error());
                                 reply.resolve(path);
                               });
  });
}

}  // namespace tarnvale
