/*
 * Takes typed values out of one call's JSON arguments, carries the call's answer back, and keeps
 * the table of command bodies. A required argument that is absent or of the wrong type ends in
 * ArgumentRejected, whose text names the command and the argument; the optional getters return
 * nothing for an absent or null value but still reject a wrong type. Bytes may arrive as a binary
 * value, a Base64 object or an array of numbers, and one shared helper turns all three into the
 * same vector.
 */
#include "core/command.h"

#include "core/wire_bytes.h"

namespace tarnvale {

Json bytes_value(Bytes bytes) { return Json::binary(std::move(bytes)); }

namespace {

// Base64 byte objects are JSON objects to the library, so they are named here before its own
// type_name would call them "object".
const char* type_name(const Json& value) {
  if (value.is_binary() || is_wire_bytes(value)) return "bytes";
  return value.type_name();
}

}  // namespace

// Keeps a reference to `object`, not a copy, so the JSON must outlive this instance.
CallArguments::CallArguments(std::string command, const Json& object)
    : command_(std::move(command)), object_(object) {}

// Arguments of null are refused here as well; the dispatcher replaces null with an empty object
// before it builds the instance.
void CallArguments::expect_none() const {
  if (!object_.is_object()) throw ArgumentRejected("command " + command_ + ": the arguments are not an object");
  if (!object_.empty()) {
    throw ArgumentRejected("command " + command_ + ": takes no arguments, given `" + object_.begin().key() + "`");
  }
}

void CallArguments::refuse(std::string_view key, std::string_view problem) const {
  throw ArgumentRejected("command " + command_ + ": argument `" + std::string(key) + "` " + std::string(problem));
}

// The result refers into the call's JSON and is valid only as long as that is.
const Json& CallArguments::require(std::string_view key) const {
  if (!object_.is_object()) refuse(key, "is missing (the arguments are not an object)");
  auto it = object_.find(key);
  if (it == object_.end()) refuse(key, "is missing");
  return *it;
}

std::string CallArguments::text(std::string_view key) const {
  const Json& value = require(key);
  if (!value.is_string()) refuse(key, std::string("must be a string, found ") + type_name(value));
  return value.get<std::string>();
}

const Json& CallArguments::array(std::string_view key) const {
  const Json& value = require(key);
  if (!value.is_array()) refuse(key, std::string("must be an array, found ") + type_name(value));
  return value;
}

Bytes CallArguments::bytes_from(const Json& value, std::string_view key) const {
  if (value.is_binary()) return value.get_binary();
  if (is_wire_bytes(value)) {
    auto decoded = decode_wire_bytes(value);
    if (!decoded) refuse(key, "holds text that is not padded Base64");
    return std::move(*decoded);
  }
  if (!value.is_array()) refuse(key, std::string("must be an array of bytes, found ") + type_name(value));
  Bytes out;
  out.reserve(value.size());
  for (const Json& element : value) {
    if (element.is_number_unsigned() || element.is_number_integer()) {
      // An unsigned number too large for int64 turns negative in this conversion, so the range
      // test below still refuses it.
      const auto n = element.get<std::int64_t>();
      if (n < 0 || n > 255) refuse(key, "holds " + std::to_string(n) + ", outside 0 to 255");
      out.push_back(static_cast<std::uint8_t>(n));
    } else if (element.is_number_float()) {
      refuse(key, "holds a fraction, not a byte");
    } else {
      refuse(key, std::string("holds a ") + type_name(element) + ", not a byte");
    }
  }
  return out;
}

Bytes CallArguments::bytes(std::string_view key) const { return bytes_from(require(key), key); }

// An array is counted without looking at its elements, so `bytes` can still refuse it later: [1,
// 300] has length 2 here but fails there on 300.
std::size_t CallArguments::byte_length(std::string_view key) const {
  const Json& value = require(key);
  if (value.is_binary()) return value.get_binary().size();
  if (is_wire_bytes(value)) {
    auto length = wire_bytes_length(value);
    if (!length) refuse(key, "holds text that is not padded Base64");
    return *length;
  }
  if (value.is_array()) return value.size();
  refuse(key, std::string("must be an array of bytes, found ") + type_name(value));
}

std::optional<Bytes> CallArguments::bytes_or_null(std::string_view key) const {
  // Arguments that are no object count as "no value" here, whereas `require` refuses them.
  if (!object_.is_object()) return std::nullopt;
  auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return std::nullopt;
  return bytes_from(*it, key);
}

std::optional<std::string> CallArguments::text_or_null(std::string_view key) const {
  if (!object_.is_object()) return std::nullopt;
  auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return std::nullopt;
  return text(key);
}

std::optional<bool> CallArguments::flag_or_null(std::string_view key) const {
  if (!object_.is_object()) return std::nullopt;
  auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return std::nullopt;
  if (!it->is_boolean()) refuse(key, std::string("must be true or false, found ") + type_name(*it));
  return it->get<bool>();
}

std::vector<PackageAsset> CallArguments::package_assets(std::string_view key) const {
  const Json& value = require(key);
  if (!value.is_array()) refuse(key, std::string("must be an array of assets, found ") + type_name(value));
  std::vector<PackageAsset> assets;
  assets.reserve(value.size());
  for (const Json& item : value) {
    if (!item.is_object()) refuse(key, std::string("holds a ") + type_name(item) + ", not an asset object");
    auto md5 = item.find("md5");
    auto data = item.find("data");
    if (md5 == item.end()) refuse(key, "holds an asset without `md5`");
    if (data == item.end()) refuse(key, "holds an asset without `data`");
    if (!md5->is_string()) refuse(key, std::string("holds an asset whose `md5` is ") + type_name(*md5));
    // The data may take any form that bytes_from accepts; a problem in it is reported under the
    // key of the whole list, and one bad asset rejects them all.
    assets.push_back({md5->get<std::string>(), bytes_from(*data, key)});
  }
  return assets;
}

// Copies of a Reply share this state, so settling one settles them all.
struct Reply::State {
  Sink sink;
  bool settled = false;
};

Reply::Reply(Sink sink) : state_(std::make_shared<State>()) { state_->sink = std::move(sink); }

void Reply::resolve(Json value) {
  if (state_->settled) return;
  // Set before the sink runs, so that a second answer made from inside the sink is ignored.
  state_->settled = true;
  state_->sink(true, std::move(value));
}

void Reply::reject(std::string sentence) {
  if (state_->settled) return;
  state_->settled = true;
  state_->sink(false, Json(std::move(sentence)));
}

bool Reply::settled() const { return state_->settled; }

// Adding a name a second time replaces the earlier body.
void CommandTable::add(std::string name, CommandBody body) { bodies_[std::move(name)] = std::move(body); }

// The pointer refers to the map's own entry and stays valid when other commands are added. The
// map's transparent comparison allows the lookup without building a std::string.
const CommandBody* CommandTable::find(std::string_view name) const {
  auto it = bodies_.find(name);
  return it == bodies_.end() ? nullptr : &it->second;
}

// Names come out in sorted order, as the map keeps them, not in the order they were added.
std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> out;
  for (const auto& [name, body] : bodies_) out.push_back(name);
  return out;
}

}  // namespace tarnvale
