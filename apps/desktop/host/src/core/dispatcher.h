// The one handler of the page's named commands: finds the body by exact name, hands it the call's
// arguments and the injected values, and turns argument problems into the call's rejection before the
// body has done anything.
#pragma once

#include <string>
#include <string_view>

#include "core/command.h"

namespace tarnvale {

class Dispatcher {
 public:
  explicit Dispatcher(const CommandTable& commands) : commands_(commands) {}

  // Answers through `reply` exactly once: before returning for every command that runs on the calling
  // thread, later for a body that finishes its work elsewhere.
  void dispatch(const std::string& command, const Json& args, const std::string& caller_label,
                HostApplication* app, SharedState* state, Reply reply) const;

  bool knows(std::string_view command) const { return commands_.find(command) != nullptr; }

 private:
  const CommandTable& commands_;
};

// The rejection text for a name that is not a command.
std::string unknown_command_text(std::string_view command);

}  // namespace tarnvale
