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

Answer facility(const std::string& name, const Json& args, MemoryWindow& window, MemoryHost& host) {
  Answer answer;
  run_facility(name, args, window, host, testing::recording_reply(answer));
  return answer;
}

TEST(Permissions, AreGrantedToMainAndDocumentWindowsOnly) {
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
                           "app:info"}) {
    const Answer answer = facility(name, Json{{"event", "merge-tab"}}, other, host);
    EXPECT_FALSE(answer.ok) << name;
    EXPECT_EQ(answer.error_text(), facility_refused_text(name, "other")) << name;
  }
  EXPECT_TRUE(other.requests.empty());
  EXPECT_TRUE(other.listening.empty());
  EXPECT_TRUE(host.posted.empty());
}

TEST(Facilities, ActOnTheCallingWindowInDocumentWindowsAsInMain) {
  for (const std::string label : {"main", "doc-tok_1"}) {
    MemoryHost host;
    MemoryWindow& window = host.add_window(label);
    MemoryWindow& bystander = host.add_window(label == "main" ? "doc-x" : "main");
    EXPECT_TRUE(facility("window:toggle_maximize", {}, window, host).ok);
    EXPECT_EQ(facility("window:is_maximized", {}, window, host).value, true);
    EXPECT_TRUE(facility("window:minimize", {}, window, host).ok);
    EXPECT_EQ(facility("window:is_minimized", {}, window, host).value, true);
    EXPECT_TRUE(facility("window:start_resize_dragging", {{"direction", "sw"}}, window, host).ok);
    EXPECT_EQ(window.last_resize_edge, ResizeEdge::SouthWest);
    EXPECT_TRUE(bystander.requests.empty()) << label;
    EXPECT_EQ(facility("window:list", {}, window, host).value.size(), 2u);
  }
}

TEST(Facilities, AnswerGeometryOrNullWhenItCannotBeRead) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  main.position = Point{-8, 12};
  main.size = Size{1456, 916};
  EXPECT_EQ(facility("window:outer_position", {}, main, host).value, (Json{{"x", -8.0}, {"y", 12.0}}));
  EXPECT_EQ(facility("window:outer_size", {}, main, host).value, (Json{{"width", 1456.0}, {"height", 916.0}}));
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
  EXPECT_NE(facility("window:start_resize_dragging", {{"direction", "up"}}, main, host).error_text().find("up"),
            std::string::npos);
  EXPECT_NE(facility("window:start_resize_dragging", {}, main, host).error_text().find("`direction`"),
            std::string::npos);
  EXPECT_NE(facility("event:listen", {{"event", 3}}, main, host).error_text().find("`event`"), std::string::npos);
  EXPECT_EQ(facility("window:fly", {}, main, host).error_text(), "command `window:fly` not found");
  EXPECT_TRUE(main.requests.size() == 0);
  main.fail_requests = "the window manager said no";
  EXPECT_EQ(facility("window:minimize", {}, main, host).error_text(), "the window manager said no");
}

TEST(Facilities, ListenDecidesWhetherClosingAsksThePage) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  ASSERT_TRUE(facility("event:listen", {{"event", "window:close-requested"}}, main, host).ok);
  EXPECT_TRUE(facility("window:close", {}, main, host).ok);
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].event, "window:close-requested");
  host.run_posted();
  EXPECT_NE(host.window("main"), nullptr);

  ASSERT_TRUE(facility("event:unlisten", {{"event", "window:close-requested"}}, main, host).ok);
  EXPECT_TRUE(facility("window:close", {}, main, host).ok);
  host.run_posted();
  EXPECT_EQ(host.window("main"), nullptr);
}

TEST(Facilities, AppInfoNamesTheProduct) {
  MemoryHost host;
  MemoryWindow& main = host.add_window("main");
  const Answer answer = facility("app:info", {}, main, host);
  EXPECT_EQ(answer.value["name"], "Tarnvale");
  EXPECT_EQ(answer.value["version"], "0.1.26");
}

}  // namespace
}  // namespace tarnvale
