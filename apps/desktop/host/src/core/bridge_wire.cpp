#include "core/bridge_wire.h"

#include "core/base64.h"
#include "core/wire_bytes.h"

namespace tarnvale {

namespace {

constexpr const char* kMalformed = "malformed bridge call";

struct TooDeep {};

}  // namespace

std::optional<BridgeCall> parse_bridge_call(std::string_view text, std::string& refusal, const BridgeLimits& limits) {
  if (text.size() > limits.text) {
    refusal = "调用数据过大（超过 " + std::to_string(limits.text >> 20) + " MB），已拒绝";
    return std::nullopt;
  }
  // The parser keeps its own stack; the callback stops it at the first value nested too deep.
  const int depth_limit = limits.depth;
  Json message;
  try {
    message = Json::parse(
        text,
        [depth_limit](int depth, Json::parse_event_t, Json&) {
          if (depth >= depth_limit) throw TooDeep{};  // the call object itself is at depth 0
          return true;
        },
        /*allow_exceptions=*/false);
  } catch (const TooDeep&) {
    refusal = "bridge call nested deeper than " + std::to_string(depth_limit) + " levels";
    return std::nullopt;
  }
  refusal = kMalformed;
  if (!message.is_object()) return std::nullopt;
  auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return std::nullopt;
  BridgeCall call;
  call.command = cmd->get<std::string>();
  auto args = message.find("args");
  if (args != message.end() && !args->is_null()) {
    if (!args->is_object()) return std::nullopt;
    call.args = std::move(*args);
  }
  refusal.clear();
  return call;
}

Json to_wire(const Json& value) {
  if (value.is_binary()) return wire_bytes(value.get_binary());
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

namespace {

std::string dumped(const Json& value) {
  // Invalid UTF-8 in a text (a file name, say) must not make the whole answer fail.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An upper estimate of the answer's length, so that its text is made once rather than grown by doubling.
std::size_t wire_length_hint(const Json& value) {
  if (value.is_binary()) return (value.get_binary().size() + 2) / 3 * 4 + 16;
  std::size_t length = 16;
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) length += it.key().size() + wire_length_hint(it.value());
  } else if (value.is_array()) {
    for (const auto& element : value) length += wire_length_hint(element);
  } else if (value.is_string()) {
    length += value.get_ref<const std::string&>().size() * 2;
  }
  return length;
}

void append_wire(Json& value, std::string& out) {
  if (value.is_binary()) {
    const auto& bytes = value.get_binary();
    out += R"({")";
    out += kWireBytesKey;
    out += R"(":")";
    base64_append(out, bytes.data(), bytes.size());
    out += R"("})";
    value = nullptr;  // its bytes are in the text now
  } else if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ',';
      first = false;
      out += dumped(Json(it.key()));
      out += ':';
      append_wire(it.value(), out);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i > 0) out += ',';
      append_wire(value[i], out);
    }
    out += ']';
  } else {
    out += dumped(value);
  }
}

}  // namespace

std::string encode_bridge_answer(bool ok, Json value) {
  std::string out;
  out.reserve(wire_length_hint(value) + 32);
  out += ok ? R"({"ok":true,"value":)" : R"({"ok":false,"error":)";
  append_wire(value, out);
  out += '}';
  return out;
}

}  // namespace tarnvale
