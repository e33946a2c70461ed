#include "core/bridge_wire.h"

#include "core/base64.h"
#include "core/json_text.h"
#include "core/wire_bytes.h"

namespace tarnvale {

namespace {

constexpr const char* kMalformed = "malformed bridge call";

// Follows how deeply containers nest, in one streaming pass that builds nothing, and stops at the first
// container, key or value that would sit inside `limit` open containers (the call object counts).
class DepthCheck {
 public:
  explicit DepthCheck(int limit) : limit_(limit) {}
  bool too_deep() const { return too_deep_; }

  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(Json::number_integer_t) { return value(); }
  bool number_unsigned(Json::number_unsigned_t) { return value(); }
  bool number_float(Json::number_float_t, const Json::string_t&) { return value(); }
  bool string(Json::string_t&) { return value(); }
  bool binary(Json::binary_t&) { return value(); }
  bool key(Json::string_t&) { return value(); }
  bool start_object(std::size_t) { return open(); }
  bool start_array(std::size_t) { return open(); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  bool value() {
    if (depth_ >= limit_) too_deep_ = true;
    return !too_deep_;
  }
  bool open() {
    if (!value()) return false;
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  int limit_;
  int depth_ = 0;
  bool too_deep_ = false;
};

}  // namespace

std::optional<BridgeCall> parse_bridge_call(std::string_view text, std::string& refusal, const BridgeLimits& limits) {
  if (text.size() > limits.text) {
    refusal = "调用数据过大（超过 " + std::to_string(limits.text >> 20) + " MB），已拒绝";
    return std::nullopt;
  }
  // The depth is checked first, in a pass that keeps nothing; only text within it is built into values,
  // without a callback and with large objects' keys indexed (both take time linear in the text).
  DepthCheck depth(limits.depth);
  if (!Json::sax_parse(text, &depth)) {
    refusal = depth.too_deep() ? "bridge call nested deeper than " + std::to_string(limits.depth) + " levels"
                               : kMalformed;
    return std::nullopt;
  }
  Json message = parse_json_text(text);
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
