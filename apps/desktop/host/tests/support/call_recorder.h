// Runs one call through a dispatcher and keeps its answer.
#pragma once

#include <optional>
#include <string>

#include "core/command.h"
#include "core/dispatcher.h"
#include "core/shared_state.h"

namespace tarnvale::testing {

struct Answer {
  bool settled = false;
  bool ok = false;
  Json value;
  int count = 0;

  std::string error_text() const { return !ok && value.is_string() ? value.get<std::string>() : std::string(); }
};

inline Reply recording_reply(Answer& answer) {
  return Reply([&answer](bool ok, Json value) {
    answer.settled = true;
    answer.ok = ok;
    answer.value = std::move(value);
    ++answer.count;
  });
}

// For bodies that answer before returning; a deferred answer needs an Answer that outlives the call.
inline Answer call(const Dispatcher& dispatcher, const std::string& command, const Json& args,
                   HostApplication* app = nullptr, SharedState* state = nullptr,
                   const std::string& caller = "main") {
  Answer answer;
  dispatcher.dispatch(command, args, caller, app, state, recording_reply(answer));
  return answer;
}

// Runs one command of a table with no application, as the main window would call it.
inline Answer call(const CommandTable& table, const std::string& name, const Json& arguments) {
  Answer answer;
  CallArguments args(name, arguments);
  CommandCall call{args, nullptr, "main", nullptr, recording_reply(answer)};
  (*table.find(name))(call);
  return answer;
}

}  // namespace tarnvale::testing
