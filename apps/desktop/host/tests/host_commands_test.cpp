// The host's command table as the page sees it: every command that the modules have added answers
// missing and mistyped arguments, by name, before its body does anything; names outside the table,
// and the table's names in another letter case, are unknown. Commands are picked up from the one
// registration function, so each module's commands are covered as soon as they are added.
#include <gtest/gtest.h>

#include <algorithm>

#include "commands/all_commands.h"
#include "core/dispatcher.h"
#include "support/call_recorder.h"
#include "support/memory_host.h"
#include "support/temp_folder.h"

namespace tarnvale {
namespace {

using testing::Answer;
using testing::MemoryHost;
using testing::TempFolder;

// The kinds of argument the table below tells apart. BytesOrNull is the one kind for which null is
// a proper value.
enum class Type { Text, Bytes, BytesOrNull, Array };

struct Argument {
  const char* key;
  Type type;
};

// The complete command set, with each command's arguments in the order they are taken.
const std::map<std::string, std::vector<Argument>>& command_set() {
  static const std::map<std::string, std::vector<Argument>> kCommands = {
      {"read_file_bytes", {{"path", Type::Text}}},
      {"asset_import", {{"path", Type::Text}}},
      {"write_file_bytes", {{"path", Type::Text}, {"data", Type::Bytes}}},
      {"read_app_data", {{"name", Type::Text}}},
      {"write_app_data", {{"name", Type::Text}, {"text", Type::Text}}},
      {"rename_file", {{"path", Type::Text}, {"newName", Type::Text}}},
      {"show_in_folder", {{"path", Type::Text}}},
      {"open_website", {{"url", Type::Text}}},
      {"save_document_file",
       {{"path", Type::Text}, {"document", Type::Bytes}, {"kind", Type::Text}, {"snapshot", Type::BytesOrNull},
        {"assets", Type::Array}, {"password", Type::Text}}},
      {"open_document_file", {{"path", Type::Text}, {"passwords", Type::Array}}},
      {"document_file_id", {{"path", Type::Text}}},
      {"asset_read", {{"md5", Type::Text}}},
      {"asset_write", {{"data", Type::Bytes}}},
      {"asset_write_bytes", {{"md5", Type::Text}, {"data", Type::Bytes}}},
      {"local_secret", {}},
      {"dwg_to_dxf", {{"data", Type::Bytes}}},
      {"take_initial_file", {}},
      {"take_handoff", {{"token", Type::Text}}},
      {"cursor_window", {{"prefer", Type::Text}}},
      {"merge_tab_into_window", {{"label", Type::Text}, {"token", Type::Text}, {"payload", Type::Text}}},
      {"open_doc_window", {{"token", Type::Text}, {"title", Type::Text}, {"payload", Type::Text}}},
      {"release_memory", {}},
      {"save_download", {{"fileName", Type::Text}, {"data", Type::Bytes}}},
      {"print_document", {{"html", Type::Text}, {"title", Type::Text}}},
      {"print_job_open", {{"title", Type::Text}}},
      {"print_job_picture", {{"data", Type::Bytes}}},
      {"print_job_pages", {{"pages", Type::Array}}},
      {"print_job_run", {}},
      {"print_job_discard", {}},
  };
  return kCommands;
}

// A value that passes the type check for its kind, used to fill the arguments before the one under
// test. The text doubles as a handoff token that expect_untouched looks for afterwards.
Json valid_value(Type type) {
  switch (type) {
    case Type::Text: return "tarnvale-test-unused";
    case Type::Bytes: return Json::array({1, 2, 3});
    case Type::BytesOrNull: return nullptr;
    case Type::Array: return Json::array();
  }
  return nullptr;
}

// Values of the wrong type for an argument (a missing key is tried separately).
std::vector<std::pair<const char*, Json>> wrong_values(Type type) {
  // Each value comes with a label for the failure message. 256 is the first number that does not
  // fit a byte, and 0.5 is numeric but not whole. Null is absent from the BytesOrNull list because
  // it is valid there.
  switch (type) {
    case Type::Text: return {{"null", nullptr}, {"a number", 42}, {"an array", Json::array({"a"})}};
    case Type::Bytes:
      return {{"256 in bytes", Json::array({0, 256})}, {"a string for bytes", "AAEC"}, {"null for bytes", nullptr},
              {"a fraction", Json::array({0.5})}};
    case Type::BytesOrNull: return {{"a string for bytes", "AAEC"}, {"256 in bytes", Json::array({256})}};
    case Type::Array: return {{"null for an array", nullptr}, {"a string for an array", "x"}, {"an object for an array", Json::object()}};
  }
  return {};
}

// Folders of the test's own; long work runs inside the call.
HostCommandSettings test_settings(const std::filesystem::path& root) {
  // The providers only name their folders and do not create them, so a folder that turns up was
  // made by a command.
  HostCommandSettings settings;
  settings.program_data = [root]() -> Outcome<std::filesystem::path> { return root / "data"; };
  settings.app_data = [root]() -> Outcome<std::filesystem::path> { return root / "app"; };
  return settings;
}

std::vector<std::string> registered_names() {
  CommandTable table;
  // The commands are added only to read their names and are not run, so the root need not exist.
  add_host_commands(table, test_settings("/nonexistent"));
  return table.names();
}

// Holds a host, shared state and command table for one test, with calls made as the window "main".
// The dispatcher is constructed from the table while that is still empty, and the constructor body
// adds the commands afterwards. The table must therefore stay declared before the dispatcher.
class HostCommandsTest : public ::testing::Test {
 protected:
  HostCommandsTest() : state_(std::string("/pending.tv")) {
    add_host_commands(table_, test_settings(folder_.path()));
    host_.add_window("main");
  }

  Answer run(const std::string& command, const Json& args) {
    return testing::call(dispatcher_, command, args, &host_, &state_, "main");
  }

  // Nothing a refused call could have changed has changed.
  void expect_untouched(const std::string& what) {
    EXPECT_TRUE(host_.events.empty()) << what;
    EXPECT_TRUE(host_.created.empty()) << what;
    EXPECT_TRUE(host_.posted.empty()) << what;
    // Empty folders are tolerated, since a command may prepare one before it refuses; a single
    // file anywhere below the root fails the check.
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()) ||
                std::all_of(std::filesystem::recursive_directory_iterator(folder_.path()),
                            std::filesystem::recursive_directory_iterator(),
                            [](const auto& entry) { return entry.is_directory(); }))
        << what << ": a file was written";
    EXPECT_FALSE(state_.handoffs.contains("tarnvale-test-unused")) << what;
  }

  TempFolder folder_;
  MemoryHost host_;
  SharedState state_;
  CommandTable table_;
  Dispatcher dispatcher_{table_};
};

// Guards the argument table: the argument test looks each registered name up with at(), which
// would throw for a command that has no entry.
TEST_F(HostCommandsTest, EveryRegisteredCommandBelongsToTheCommandSet) {
  for (const auto& name : registered_names()) {
    EXPECT_TRUE(command_set().count(name)) << "unexpected command " << name;
  }
}

TEST_F(HostCommandsTest, CommandsNotYetAddedAndOtherNamesAreUnknown) {
  const auto registered = registered_names();
  std::vector<std::string> unknown = {"", "read_file", "READ_FILE_BYTES", "take_initial_file ", "event:listen_x",
                                      "__proto__", "open-doc-window"};
  for (const auto& [name, arguments] : command_set()) {
    // A command listed in the set but not registered must answer exactly like a made-up name. Once
    // its module adds it, it leaves this list without an edit here.
    if (std::find(registered.begin(), registered.end(), name) == registered.end()) unknown.push_back(name);
  }
  for (const auto& name : unknown) {
    if (std::find(registered.begin(), registered.end(), name) != registered.end()) continue;
    const Answer answer = run(name, Json::object());
    EXPECT_FALSE(answer.ok) << name;
    EXPECT_EQ(answer.error_text(), unknown_command_text(name));
  }
  expect_untouched("unknown names");
}

TEST_F(HostCommandsTest, ARegisteredNameInAnotherCaseOrWithABlankIsUnknown) {
  for (const auto& name : registered_names()) {
    std::string upper = name;
    // toupper is undefined for negative values other than EOF, hence the unsigned char here and in
    // the cast below.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    std::string capital = name;
    capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    for (const auto& variant : {upper, capital, name + " ", " " + name}) {
      const Answer answer = run(variant, Json::object());
      EXPECT_EQ(answer.error_text(), unknown_command_text(variant)) << variant;
    }
  }
  expect_untouched("name variants");
}

// Walks through the arguments of each registered command and spoils one at a time. For
// write_app_data the first round leaves out or mistypes "name" while "text" is wrong as well; the
// second gives a valid "name" and spoils "text". Commands without arguments have nothing to try
// and pass through.
TEST_F(HostCommandsTest, MissingAndMistypedArgumentsAreRefusedByNameBeforeTheBodyActs) {
  for (const auto& name : registered_names()) {
    const auto& arguments = command_set().at(name);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      Json args = Json::object();
      for (std::size_t k = 0; k < i; ++k) args[arguments[k].key] = valid_value(arguments[k].type);
      // A later argument that is wrong too is not the one reported.
      for (std::size_t k = i + 1; k < arguments.size(); ++k) args[arguments[k].key] = 3.5;

      std::vector<std::pair<std::string, Json>> tries;
      // The null is only a placeholder: the loop below recognises the label and leaves the key
      // out. An argument that may be null is not tried as missing.
      if (arguments[i].type != Type::BytesOrNull) tries.emplace_back("missing", nullptr);
      for (auto& [what, value] : wrong_values(arguments[i].type)) tries.emplace_back(what, value);
      for (const auto& [what, value] : tries) {
        // A fresh copy for each try, so that one wrong value does not carry over into the next.
        Json attempt = args;
        if (what != "missing") attempt[arguments[i].key] = value;
        const std::string label = name + "." + arguments[i].key + " " + what;
        const Answer answer = run(name, attempt);
        // Stops the test here, because a call that has not settled has no error text to examine.
        ASSERT_TRUE(answer.settled) << label;
        EXPECT_FALSE(answer.ok) << label;
        const std::string text = answer.error_text();
        // The key must appear in backticks. A bare search could be satisfied by chance, for
        // instance by "path" inside some other word of the message.
        EXPECT_NE(text.find(std::string("`") + arguments[i].key + "`"), std::string::npos) << label << ": " << text;
        EXPECT_NE(text.find(name), std::string::npos) << label << ": " << text;
        // Checked after each try rather than once at the end, so a side effect is reported with
        // the argument and value that caused it.
        expect_untouched(label);
      }
    }
  }
}

}  // namespace
}  // namespace tarnvale
