#include "core/bridge_wire.h"

#include "core/base64.h"

namespace tarnvale {

namespace {

constexpr const char* kBytesKey = "$bytes";

bool is_byte_object(const Json& value) {
  if (!value.is_object() || value.size() != 1) return false;
  auto it = value.find(kBytesKey);
  return it != value.end() && it->is_string();
}

// Decodes byte objects in place; false when one of them is not valid Base64.
bool from_wire(Json& value) {
  if (is_byte_object(value)) {
    auto bytes = base64_decode(value.begin()->get_ref<const std::string&>());
    if (!bytes) return false;
    value = Json::binary(std::move(*bytes));
    return true;
  }
  if (value.is_object() || value.is_array()) {
    for (auto& element : value) {
      if (!from_wire(element)) return false;
    }
  }
  return true;
}

}  // namespace

std::optional<BridgeCall> parse_bridge_call(std::string_view text) {
  Json message = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!message.is_object()) return std::nullopt;
  auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return std::nullopt;
  BridgeCall call;
  call.command = cmd->get<std::string>();
  auto args = message.find("args");
  if (args != message.end() && !args->is_null()) {
    if (!args->is_object()) return std::nullopt;
    call.args = std::move(*args);
    if (!from_wire(call.args)) return std::nullopt;
  }
  return call;
}

Json to_wire(const Json& value) {
  if (value.is_binary()) return Json{{kBytesKey, base64_encode(value.get_binary())}};
  if (value.is_object()) {
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = to_wire(it.value());
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& element : value) out.push_back(to_wire(element));
    return out;
  }
  return value;
}

std::string encode_bridge_answer(bool ok, const Json& value) {
  Json answer = Json::object();
  answer["ok"] = ok;
  answer[ok ? "value" : "error"] = to_wire(value);
  // Invalid UTF-8 in a text (a file name, say) must not make the whole answer fail.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tarnvale
