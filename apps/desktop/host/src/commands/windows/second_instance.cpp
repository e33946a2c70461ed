/*
 * Brings an existing window forward on a second start and passes it the document named there, if
 * there is one. Without any window it does nothing, and the document is dropped too.
 */
#include "commands/windows/second_instance.h"

#include "core/document_path.h"

namespace tarnvale {

void handle_second_instance(HostApplication& app, const std::vector<std::string>& arguments,
                            const std::filesystem::path& working_folder, HandedOutPaths* handed_out) {
  const auto windows = app.windows();
  if (windows.empty()) return;
  HostWindow* target = app.window("main");
  if (target == nullptr) target = windows.front();
  if (target->is_minimized()) target->unminimize();
  target->focus();

  std::vector<std::string> resolved;
  resolved.reserve(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::filesystem::path argument(arguments[i]);
    // The program path at index 0 stays as given. With the working folder /srv/docs, "../a.md"
    // becomes /srv/a.md, worked out on the text alone without touching the disk.
    const bool relative = i > 0 && !arguments[i].empty() && argument.is_relative() && working_folder.is_absolute();
    resolved.push_back(relative ? (working_folder / argument).lexically_normal().string() : arguments[i]);
  }
  const auto document = pick_document_argument(resolved);
  if (!document) return;
  if (handed_out) handed_out->add(*document);
  Json event = Json::object();
  event["path"] = *document;
  event["target"] = target->label();
  target->emit("open-file", event);  // a window that cannot take it is not retried
}

}  // namespace tarnvale
