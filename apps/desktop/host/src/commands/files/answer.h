// Settles a command's reply from a body's outcome.
#pragma once

#include <utility>

#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

inline void answer(Reply& reply, const Status& status) {
  if (status.ok()) {
    reply.resolve(nullptr);
  } else {
    reply.reject(status.error());
  }
}

// `to_json` turns the success value into the answer (bytes into bytes_value, text into a string).
template <class T, class ToJson>
void answer(Reply& reply, Outcome<T> outcome, ToJson to_json) {
  if (outcome.ok()) {
    reply.resolve(to_json(std::move(outcome.value())));
  } else {
    reply.reject(outcome.error());
  }
}

inline Json bytes_json(Bytes bytes) { return bytes_value(std::move(bytes)); }
inline Json text_json(std::string text) { return Json(std::move(text)); }

}  // namespace tarnvale
