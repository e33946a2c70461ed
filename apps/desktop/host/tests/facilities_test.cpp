// The framework facilities a page uses for its own window, and the permission set that limits them
// to "main" and the document windows.
#include "core/facilities.h"

#include <gtest/gtest.h>

#include "core/permissions.h"
#include "support/call_recorder.h"
#include "support/memory_host.h"

namespace tarnvale {
namespace {

using testing::Answer;
using testing::MemoryHost;
using testing::MemoryWindow;

// Returns whatever has been answered by the time run_facility comes back. Posted work is not run,
// so a facility that answers from the main loop leaves this answer unsettled; such calls need
// run_posted, as in clipboard_read.
Answer facility(const std::string& name, const Json& args, MemoryWindow& window, MemoryHost& host) {
  Answer answer;
  run_facility(name, args, window, host, testing::recording_reply(answer));
  return answer;
}

// A clipboard read answers from the main loop.
Answer clipboard_read(const std::string& name, MemoryWindow& window, MemoryHost& host) {
  Answer answer;
  run_facility(name, Json::object(), window, host, testing::recording_reply(answer));
  // Has to happen before the return, while the local answer the reply writes to still exists.
  host.run_posted();
  return answer;
}

TEST(Permissions, AreGrantedToMainAndDocumentWindowsOnly) {
  // The label must be exactly "main" or begin with "doc-", in lower case. Nothing has to follow
  // the hyphen, but "doc" without it and "docs-1" are outside.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"main", true},         {"doc-abc", true},        {"doc-A_b-1", true},     {"doc-", true},
      {"Main", false},        {"main2", false},         {"doc", false},          {"docs-1", false},
      {"DOC-abc", false},     {"automation-1", false},  {"", false},             {" main", false}};
  for (const auto& [label, granted] : cases) EXPECT_EQ(has_framework_permissions(label), granted) << label;
}

TEST(Facilities, AreRefusedToAWindowOutsideThePermissionSetWithoutActing) {
  MemoryHost host;
  MemoryWindow& other = host.add_window("other");
  for (const char* name : {"window:minimize", "window:toggle_maximize", "window:close", "window:destroy",
                           "window:start_dragging", "window:is_maximized", "window:list", "event:listen",
                           "app:info", "dialog:open", "dialog:save", "clipboard:read_text", "clipboard:write_text",
                           "process:exit", "clipboard:read_image", "clipboard:write_image", "clipboard:read",
                           "clipboard:write"}) {
    // Arguments for listening and for writing text are supplied, so those calls are refused for
    // the window and not for a missing key.
    const Answer answer = facility(name, Json{{"event", "merge-tab"}, {"text", "t"}}, other, host);
    EXPECT_FALSE(answer.ok) << name;
    EXPECT_EQ(answer.error_text(), facility_refused_text(name, "other")) << name;
  }
  // A refusal must leave no trace: no window request, listener, posted task, dialog, clipboard
  // text or exit code.
  EXPECT_TRUE(other.requests.empty());
  EXPECT_TRUE(other.listening.empty());
  EXPECT_TRUE(host.posted.empty());
  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_FALSE(host.clipboard || host.exit_code);
}

TEST(Facilities, ActOnTheCallingWindowInDocumentWindowsAsInMain) {
  for (const std::string label : {"main", "doc-tok_1"}) {
    MemoryHost host;
    MemoryWindow& window = host.add_window(label);
    // A second window of the other kind, which must receive no request when the first one acts on
    // itself.
    MemoryWindow& bystander = host.add_window(label == "main" ? "doc-x" : "main");
    EXPECT_TRUE(facility("window:toggle_maximize", {}, window, host).ok);
    EXPECT_EQ(facility("window:is_maximized", {}, window, host).value, true);
    EXPECT_TRUE(facility("window:minimize", {}, window, host).ok);
    EXPECT_EQ(facility("window:is_minimized", {}, window, host).value, true);
    EXPECT_TRUE(facility("window:start_resize_dragging", {{"direction", "sw"}}, window, host).ok);
    EXPECT_EQ(window.last_resize_edge, ResizeEdge::SouthWest);
    EXPECT_TRUE(bystander.requests.empty()) << label;
    // The list covers the windows of the host, not just the caller: this one and the bystander.
    EXPECT_EQ(facility("window:list", {}, window, host).value.size(), 2u);
  }
}

TEST(Facilities, AnswerGeometryOrNullWhenItCannotBeRead) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  // A window may lie partly left of the screen, so a negative coordinate has to pass through
  // unchanged.
  main.position = Point{-8, 12};
  main.size = Size{1456, 916};
  EXPECT_EQ(facility("window:outer_position", {}, main, host).value, (Json{{"x", -8.0}, {"y", 12.0}}));
  EXPECT_EQ(facility("window:outer_size", {}, main, host).value, (Json{{"width", 1456.0}, {"height", 916.0}}));
  // Position and scale are taken away, and the test never sets a monitor or a cursor. Each of the
  // four questions then answers null instead of failing.
  main.position.reset();
  main.scale.reset();
  EXPECT_EQ(facility("window:outer_position", {}, main, host).value, nullptr);
  EXPECT_EQ(facility("window:scale_factor", {}, main, host).value, nullptr);
  EXPECT_EQ(facility("window:current_monitor", {}, main, host).value, nullptr);
  EXPECT_EQ(facility("window:cursor_position", {}, main, host).value, nullptr);
}

TEST(Facilities, RefuseBadArgumentsUnknownNamesAndPassOnWindowFailures) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  // An unknown direction is quoted back by its value, a missing one by its key.
  EXPECT_NE(facility("window:start_resize_dragging", {{"direction", "up"}}, main, host).error_text().find("up"),
            std::string::npos);
  EXPECT_NE(facility("window:start_resize_dragging", {}, main, host).error_text().find("`direction`"),
            std::string::npos);
  EXPECT_NE(facility("event:listen", {{"event", 3}}, main, host).error_text().find("`event`"), std::string::npos);
  EXPECT_EQ(facility("window:fly", {}, main, host).error_text(), "command `window:fly` not found");
  // Checked before failures are switched on: the refused calls above must not have reached the
  // window.
  EXPECT_TRUE(main.requests.size() == 0);
  main.fail_requests = "the window manager said no";
  EXPECT_EQ(facility("window:minimize", {}, main, host).error_text(), "the window manager said no");
}

TEST(Facilities, ListenDecidesWhetherClosingAsksThePage) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  // While the page listens for this event, a close request is handed to it as an event and the
  // window stays open until the page decides.
  ASSERT_TRUE(facility("event:listen", {{"event", "window:close-requested"}}, main, host).ok);
  EXPECT_TRUE(facility("window:close", {}, main, host).ok);
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].event, "window:close-requested");
  // Runs the posted tasks first, so a close that was merely put off would be noticed by the next
  // check.
  host.run_posted();
  EXPECT_NE(host.window("main"), nullptr);

  ASSERT_TRUE(facility("event:unlisten", {{"event", "window:close-requested"}}, main, host).ok);
  EXPECT_TRUE(facility("window:close", {}, main, host).ok);
  host.run_posted();
  // With no listener left, the close goes through once the posted work has run. The window is
  // looked up by its label, since the reference main must not be used after it is gone.
  EXPECT_EQ(host.window("main"), nullptr);
}

TEST(Facilities, FileDialogsTakeTheirOptionsAndAnswerWhenTheUserHasChosen) {
  MemoryHost host;
  MemoryWindow& doc = host.add_window("doc-1");
  const Json filters = Json::array({Json{{"name", "工艺规程文件 (*.tv)"}, {"extensions", {"tv"}}},
                                    Json{{"name", "JSON 文件 (*.json)"}, {"extensions", {"json", "JSON"}}}});
  host.dialog_answer = std::vector<std::string>{"/docs/a.tv"};
  Answer answer;
  run_facility("dialog:save", Json{{"title", "保存"}, {"defaultPath", "模板.tvx"}, {"filters", filters},
                                   {"multiple", true}},
               doc, host, testing::recording_reply(answer));
  // The dialog answers later from the main loop, so the call returns before there is a result.
  // That is why answer is a local here that outlives run_posted.
  EXPECT_FALSE(answer.settled);
  host.run_posted();
  // A save gives a single path as text; an open with multiple set gives an array, as below.
  EXPECT_EQ(answer.value, "/docs/a.tv");
  ASSERT_EQ(host.dialogs.size(), 1u);
  const auto& [parent, options] = host.dialogs[0];
  EXPECT_EQ(parent, "doc-1");
  EXPECT_TRUE(options.save);
  EXPECT_FALSE(options.multiple);  // a save dialog chooses one file
  EXPECT_EQ(options.title, "保存");
  EXPECT_EQ(options.default_path, "模板.tvx");
  ASSERT_EQ(options.filters.size(), 2u);
  EXPECT_EQ(options.filters[1].extensions, (std::vector<std::string>{"json", "JSON"}));

  host.dialog_answer = std::vector<std::string>{"/a", "/b"};
  Answer several;
  run_facility("dialog:open", Json{{"multiple", true}}, doc, host, testing::recording_reply(several));
  host.run_posted();
  EXPECT_EQ(several.value, Json::array({"/a", "/b"}));

  host.dialog_answer.reset();
  Answer cancelled;
  // A null title is accepted like an absent one. Cancelling is a success with the value null, so
  // the page can tell it from an error.
  run_facility("dialog:open", Json{{"title", nullptr}}, doc, host, testing::recording_reply(cancelled));
  host.run_posted();
  EXPECT_TRUE(cancelled.ok);
  EXPECT_EQ(cancelled.value, nullptr);
}

TEST(Facilities, FileDialogsRefuseMalformedOptionsWithoutShowingAnything) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  struct Case {
    const char* what;
    Json args;
    const char* key;
  };
  // Faults inside a filter are reported under the outer key `filters`, because the page passed
  // that argument.
  const std::vector<Case> cases = {
      {"a title that is not text", Json{{"title", 3}}, "`title`"},
      {"filters that are not a list", Json{{"filters", "tv"}}, "`filters`"},
      {"a filter without extensions", Json{{"filters", {Json{{"name", "x"}}}}}, "`filters`"},
      {"an extension that is not text", Json{{"filters", {Json{{"name", "x"}, {"extensions", {1}}}}}}, "`filters`"},
      {"multiple that is not a flag", Json{{"multiple", "yes"}}, "`multiple`"},
  };
  for (const auto& c : cases) {
    const Answer answer = facility("dialog:open", c.args, main, host);
    EXPECT_FALSE(answer.ok) << c.what;
    EXPECT_NE(answer.error_text().find(c.key), std::string::npos) << c.what << ": " << answer.error_text();
  }
  // Options are checked before the dialog is requested, so the user never sees one for a malformed
  // call.
  EXPECT_TRUE(host.dialogs.empty());
}

TEST(Facilities, ClipboardPicturesTravelAsPngBytesAndOnlyPngIsTaken) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  // An empty clipboard is no error; it reads as null.
  EXPECT_EQ(clipboard_read("clipboard:read_image", main, host).value, nullptr);
  // The eight-byte PNG signature and the start of a first chunk, not a full picture.
  const Bytes png = {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13};
  EXPECT_TRUE(facility("clipboard:write_image", {{"data", bytes_value(png)}}, main, host).ok);
  EXPECT_EQ(clipboard_read("clipboard:read_image", main, host).value, bytes_value(png));
  // Bytes that are no picture are refused and leave the clipboard's picture as it was.
  const Answer refused = facility("clipboard:write_image", {{"data", bytes_value({1, 2, 3})}}, main, host);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(host.clipboard_png, png);
  EXPECT_FALSE(facility("clipboard:write_image", {}, main, host).ok);
}

TEST(Facilities, ClipboardTextAndProcessControl) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  EXPECT_EQ(clipboard_read("clipboard:read_text", main, host).value, nullptr);
  EXPECT_TRUE(facility("clipboard:write_text", {{"text", "工艺 A"}}, main, host).ok);
  EXPECT_EQ(clipboard_read("clipboard:read_text", main, host).value, "工艺 A");
  EXPECT_FALSE(facility("clipboard:write_text", {}, main, host).ok);

  // The code has to be a number: "3" as text is refused and must not end the program, while 3 is
  // passed on.
  EXPECT_FALSE(facility("process:exit", {{"code", "3"}}, main, host).ok);
  EXPECT_FALSE(host.exit_code);
  const Answer exit = facility("process:exit", {{"code", 3}}, main, host);
  EXPECT_TRUE(exit.ok);
  EXPECT_EQ(host.exit_code, 3);
  // Restarting is a known name that gets its own sentence, unlike an unknown facility, which is
  // reported as not found.
  EXPECT_EQ(facility("process:restart", {}, main, host).error_text(), "当前环境不支持重新启动程序");
}

TEST(Facilities, AppInfoNamesTheProduct) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  const Answer answer = facility("app:info", {}, main, host);
  EXPECT_EQ(answer.value["name"], "Tarnvale");
  // The version is spelled out here, so this line has to change together with the version the host
  // reports.
  EXPECT_EQ(answer.value["version"], "0.1.26");
}

}  // namespace
}  // namespace tarnvale
