// The framework's own facilities that the page uses for its window (its title bar, resize edges and
// insets), for events, native file dialogs, the clipboard and process control: "app:*", "window:*",
// "event:*", "dialog:*", "clipboard:*", "process:*" and "updater:*" calls over the same bridge as the program's
// commands, refused to windows outside the permission set.
#pragma once

#include <string>
#include <string_view>

#include "core/command.h"
#include "core/host_application.h"

namespace tarnvale {

bool is_facility_name(std::string_view name);

// Answers through `reply` before returning, except the dialogs, which answer when the user has chosen, and
// the clipboard read, which answers when the clipboard's owner has given its contents.
void run_facility(const std::string& name, const Json& args, HostWindow& caller, HostApplication& app,
                  Reply reply);

std::string facility_refused_text(std::string_view name, std::string_view window_label);

}  // namespace tarnvale
