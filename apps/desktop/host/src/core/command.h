// The contract between the bridge and the host's own commands: a call carries a name, a JSON object
// of named arguments and the calling window; a command body takes its arguments out in a fixed order
// and answers exactly once, with a value or with a complete Chinese sentence.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarnvale {

// Answers keep their keys in the order the command gives them.
using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

// Byte arrays travel inside Json values as binary values, so that a 200 MiB package costs
// 200 MiB and not an array of 200 million JSON numbers; the bridge turns them into what the page reads.
// Arguments may also hold the bridge's Base64 byte objects, decoded only when a command takes them.
Json bytes_value(Bytes bytes);

struct PackageAsset {
  std::string md5;
  Bytes data;
};

// An argument that is missing or of the wrong type. The dispatcher turns it into the call's rejection
// before the body has run.
class ArgumentRejected : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Takes named arguments out of one call's JSON object, checking each type as it is taken.
class CallArguments {
 public:
  CallArguments(std::string command, const Json& object);

  std::string text(std::string_view key) const;
  Bytes bytes(std::string_view key) const;
  // How many bytes `bytes(key)` would give, without decoding them: a command checks its size limit
  // with this before it takes a large argument. Refuses what `bytes` refuses by its type.
  std::size_t byte_length(std::string_view key) const;
  // An absent key and null both mean "no value".
  std::optional<Bytes> bytes_or_null(std::string_view key) const;
  std::optional<std::string> text_or_null(std::string_view key) const;
  std::optional<bool> flag_or_null(std::string_view key) const;
  std::vector<PackageAsset> package_assets(std::string_view key) const;
  // An array, for a command that checks its elements itself.
  const Json& array(std::string_view key) const;
  // For a command that takes no arguments: refuses a call that gives any.
  void expect_none() const;

  const std::string& command() const { return command_; }

 private:
  const Json& require(std::string_view key) const;
  Bytes bytes_from(const Json& value, std::string_view key) const;
  [[noreturn]] void refuse(std::string_view key, std::string_view problem) const;

  std::string command_;
  const Json& object_;
};

// One reply per call; later resolve/reject calls on a settled reply are ignored.
class Reply {
 public:
  using Sink = std::function<void(bool ok, Json value)>;
  explicit Reply(Sink sink);
  void resolve(Json value);
  void reject(std::string sentence);
  bool settled() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

class HostApplication;  // the injected application handle (windows, paths); defined by the desktop layer
struct SharedState;     // PendingOpen and Handoffs

struct CommandCall {
  const CallArguments& args;
  HostApplication* app = nullptr;
  std::string caller_label;  // label of the calling window
  SharedState* state = nullptr;
  Reply reply;
};

using CommandBody = std::function<void(CommandCall&)>;

// The host's command set by exact name. Modules add their commands; the dispatcher looks them up.
class CommandTable {
 public:
  void add(std::string name, CommandBody body);
  const CommandBody* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, CommandBody, std::less<>> bodies_;
};

}  // namespace tarnvale
