/*
 * Looks up a command's body, runs it on the calling thread and turns anything derived from
 * std::exception that escapes it into a rejection.
 */
#include "core/dispatcher.h"

#include <exception>

namespace tarnvale {

std::string unknown_command_text(std::string_view command) {
  return "command `" + std::string(command) + "` not found";
}

void Dispatcher::dispatch(const std::string& command, const Json& args, const std::string& caller_label,
                          HostApplication* app, SharedState* state, Reply reply) const {
  const CommandBody* body = commands_.find(command);
  if (body == nullptr) {
    reply.reject(unknown_command_text(command));
    return;
  }
  // Static because CallArguments keeps a reference to it.
  static const Json kNoArguments = Json::object();
  const CallArguments arguments(command, args.is_null() ? kNoArguments : args);
  // The call gets a copy of `reply` sharing its state, so a rejection below is ignored if the body
  // had already answered.
  CommandCall call{arguments, app, caller_label, state, reply};
  try {
    (*body)(call);
  } catch (const ArgumentRejected& rejected) {
    reply.reject(rejected.what());
  } catch (const std::exception& fault) {
    // A body answers its own failures; anything escaping it is a fault of ours, still answered once.
    reply.reject("command `" + command + "` failed: " + fault.what());
  }
}

}  // namespace tarnvale
