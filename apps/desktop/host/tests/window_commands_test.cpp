// The hand-off commands against the in-memory window system, through the real dispatcher.
#include "commands/windows/window_commands.h"

#include <gtest/gtest.h>

#include "commands/windows/second_instance.h"
#include "support/call_recorder.h"
#include "support/memory_host.h"
#include "support/temp_folder.h"

namespace tarnvale {
namespace {

using testing::Answer;
using testing::MemoryHost;
using testing::MemoryWindow;
using testing::TempFolder;

// Runs the window commands through a Dispatcher against MemoryHost, whose windows, events and
// posted work are plain data that the tests set and inspect. A payload travels by token:
// merge_tab_into_window and open_doc_window put it into the handoffs of the shared state, and
// take_handoff removes it. Work left for the main loop happens only when a test calls run_posted,
// so checks before and after that call separate the answer from its effect. The second fixture
// calls handle_second_instance directly, with no dispatcher between.
const std::vector<std::string> kInvalidTokens = {"", "a b", "a.b", "tok\xc3\xa9", "a/b", "a\nb", "a:b", " "};

class WindowCommandsTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so dispatcher_ is given table_ while it is still
  // empty. The tests rely on the dispatcher seeing the commands that are added here afterwards.
  WindowCommandsTest() : state_(std::string("C:/docs/Plan.TV")) { add_window_commands(table_); }

  // Returns the Answer as soon as the dispatch is over, so it suits commands that settle at once.
  // For an answer that comes from posted work, a test dispatches by itself with an Answer that
  // lives until run_posted.
  Answer run(const std::string& command, const Json& args, const std::string& caller = "main") {
    return testing::call(dispatcher_, command, args, &host_, &state_, caller);
  }

  MemoryHost host_;
  SharedState state_;
  CommandTable table_;
  // Must stay declared after table_: members are initialised in the order of declaration.
  Dispatcher dispatcher_{table_};
};

TEST_F(WindowCommandsTest, TheInitialFileIsGivenOnceWhateverTheArguments) {
  EXPECT_EQ(run("take_initial_file", Json{{"unrelated", 1}}).value, "C:/docs/Plan.TV");
  // A second request gets null and still succeeds, so having no file left is a normal answer and
  // not an error.
  EXPECT_EQ(run("take_initial_file", Json::object()).value, nullptr);
  EXPECT_TRUE(run("take_initial_file", Json::object()).ok);
}

TEST_F(WindowCommandsTest, AHandoffIsTakenOnceAndALaterInsertReplacesAnEarlierOne) {
  state_.handoffs.insert("t1", "first");
  state_.handoffs.insert("t1", "second");
  state_.handoffs.insert("t2", "");
  EXPECT_EQ(run("take_handoff", {{"token", "t1"}}).value, "second");
  // Null this time, because the call before removed the entry; neither "first" nor "second" may
  // come back.
  EXPECT_EQ(run("take_handoff", {{"token", "t1"}}).value, nullptr);
  EXPECT_EQ(run("take_handoff", {{"token", "t2"}}).value, "");  // the empty payload is a payload
  EXPECT_EQ(run("take_handoff", {{"token", "never stored"}}).value, nullptr);
}

TEST_F(WindowCommandsTest, MergeRefusesInvalidTokensAndClosedTargetsWithoutStoring) {
  host_.add_window("main");
  // The target exists, so the refusals in the loop can come only from the token.
  host_.add_window("doc-b");
  for (const auto& token : kInvalidTokens) {
    const Answer answer = run("merge_tab_into_window", {{"label", "doc-b"}, {"token", token}, {"payload", "p"}});
    EXPECT_EQ(answer.error_text(), "非法的交接标识") << token;
    EXPECT_FALSE(state_.handoffs.contains(token)) << token;
  }
  // Token and payload are valid here and only the label is wrong. The check of the target must
  // come before the insert, or a payload would stay behind that no window is told about.
  const Answer closed = run("merge_tab_into_window", {{"label", "doc-gone"}, {"token", "tok"}, {"payload", "p"}});
  EXPECT_EQ(closed.error_text(), "目标窗口已关闭");
  EXPECT_FALSE(state_.handoffs.contains("tok"));
  const Answer no_payload = run("merge_tab_into_window", {{"label", "doc-b"}, {"token", "tok"}});
  // Only the name of the missing argument is matched; the rest of the message may change.
  EXPECT_NE(no_payload.error_text().find("`payload`"), std::string::npos);
  EXPECT_FALSE(state_.handoffs.contains("tok"));
  EXPECT_TRUE(host_.events.empty());
}

TEST_F(WindowCommandsTest, MergeStoresThePayloadBringsTheTargetForwardAndSendsItTheToken) {
  host_.add_window("main");
  MemoryWindow& target = host_.add_window("doc-b");
  target.minimized = true;
  const Answer answer =
      run("merge_tab_into_window", {{"label", "doc-b"}, {"token", "Ab-9_z"}, {"payload", "{\"title\":\"工艺\"}"}});
  ASSERT_TRUE(answer.ok) << answer.error_text();
  EXPECT_EQ(answer.value, nullptr);
  EXPECT_FALSE(target.minimized);
  EXPECT_TRUE(target.focused);
  ASSERT_EQ(host_.events.size(), 1u);
  EXPECT_EQ(host_.events[0].window, "doc-b");
  EXPECT_EQ(host_.events[0].event, "merge-tab");
  // The event carries the token and not the payload, which the target page fetches itself with
  // take_handoff. The comparison is on the dumped text, so an additional field would fail it.
  EXPECT_EQ(host_.events[0].payload.dump(), R"({"target":"doc-b","token":"Ab-9_z"})");
  EXPECT_EQ(run("take_handoff", {{"token", "Ab-9_z"}}, "doc-b").value, "{\"title\":\"工艺\"}");
}

TEST_F(WindowCommandsTest, MergeIgnoresRestoreFailuresButUndoesAFailedSend) {
  host_.add_window("main");
  MemoryWindow& target = host_.add_window("doc-b");
  // Makes the requests to restore and focus the window fail. They are a courtesy: the merge still
  // succeeds and the payload stays stored for the target.
  target.fail_requests = "cannot raise";
  EXPECT_TRUE(run("merge_tab_into_window", {{"label", "doc-b"}, {"token", "t"}, {"payload", "p"}}).ok);
  EXPECT_TRUE(state_.handoffs.contains("t"));

  // A failed send does count, since the page never learns the token. A new token, "u", keeps the
  // entry left under "t" out of the check.
  target.fail_emit = "the page is gone";
  const Answer answer = run("merge_tab_into_window", {{"label", "doc-b"}, {"token", "u"}, {"payload", "p"}});
  EXPECT_EQ(answer.error_text(), "移交给目标窗口失败：the page is gone");
  EXPECT_FALSE(state_.handoffs.contains("u"));
}

TEST_F(WindowCommandsTest, OpenDocWindowRefusesInvalidTokensBeforeAnythingHappens) {
  host_.add_window("main");
  for (const auto& token : kInvalidTokens) {
    const Answer answer = run("open_doc_window", {{"token", token}, {"title", "t"}, {"payload", "p"}});
    EXPECT_EQ(answer.error_text(), "非法的窗口标识") << token;
    EXPECT_FALSE(state_.handoffs.contains(token));
  }
  // Nothing was even queued for any of the tokens, so the refusal comes at dispatch and not later
  // in the window work.
  EXPECT_TRUE(host_.posted.empty());
  EXPECT_TRUE(host_.created.empty());
}

TEST_F(WindowCommandsTest, OpenDocWindowAnswersAfterTheWindowIsMadeWithThePayloadAlreadyStored) {
  MemoryWindow& main = host_.add_window("main");
  main.position = Point{100, 200};
  main.scale = 1.5;
  bool stored_at_creation = false;
  // Looks into the handoffs at the moment the window is created. The payload must be there by
  // then, because the new page may ask for it as soon as it runs.
  host_.on_create = [&](const WindowOptions&) { stored_at_creation = state_.handoffs.contains("tok1"); };

  Answer answer;
  // Dispatched without run, since the reply is recorded into answer only later, during run_posted.
  dispatcher_.dispatch("open_doc_window", {{"token", "tok1"}, {"title", "工艺规程 A"}, {"payload", "P"}}, "main",
                       &host_, &state_, testing::recording_reply(answer));
  EXPECT_FALSE(answer.settled) << "the answer waits for the window work";
  host_.run_posted();
  ASSERT_TRUE(answer.ok) << answer.error_text();
  EXPECT_EQ(answer.value, nullptr);
  ASSERT_EQ(host_.created.size(), 1u);
  EXPECT_TRUE(stored_at_creation);
  const WindowOptions& options = host_.created[0];
  // The label is "doc-" followed by the token, so one token stands for one window.
  EXPECT_EQ(options.label, "doc-tok1");
  EXPECT_EQ(options.page, "index.html");
  EXPECT_EQ(options.title, "工艺规程 A");
  EXPECT_EQ(options.size.width, 1200);
  EXPECT_EQ(options.size.height, 820);
  ASSERT_TRUE(options.minimum_size);
  EXPECT_EQ(options.minimum_size->width, 900);
  EXPECT_EQ(options.minimum_size->height, 600);
  EXPECT_FALSE(options.decorations);
  EXPECT_FALSE(options.file_drop);
  EXPECT_FALSE(options.browser_accelerators);
  EXPECT_FALSE(options.maximized);
  EXPECT_TRUE(options.resizable && options.visible && options.focused);
  ASSERT_TRUE(options.position);
  // The caller's position is divided by its scale before 32 is added to each coordinate: 100 / 1.5
  // + 32 is about 98.67, and 200 / 1.5 + 32 about 165.33. The tolerance allows for rounding in the
  // division.
  EXPECT_NEAR(options.position->x, 100 / 1.5 + 32, 1e-9);
  EXPECT_NEAR(options.position->y, 200 / 1.5 + 32, 1e-9);
  EXPECT_NE(host_.window("doc-tok1"), nullptr);
}

TEST_F(WindowCommandsTest, OpenDocWindowPlacesRelativeToTheCallerWhenItCan) {
  struct Case {
    const char* what;
    std::optional<Point> caller_position;
    std::optional<double> caller_scale;
    bool caller_exists;
    std::optional<Point> expected;
  };
  // With scale 1 the offset alone remains: -1920 + 32 = -1888 and 0 + 32 = 32. A missing scale
  // gives the same sum, 10 + 32 = 42, while a missing position or caller gives a window without a
  // position rather than a failure.
  const std::vector<Case> cases = {
      {"negative coordinates stay negative", Point{-1920, 0}, 1.0, true, Point{-1888, 32}},
      {"an unreadable scale counts as 1", Point{10, 20}, std::nullopt, true, Point{42, 52}},
      {"an unreadable position is left to the system", std::nullopt, 1.0, true, std::nullopt},
      {"a caller that has closed", Point{0, 0}, 1.0, false, std::nullopt},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A fresh host and state per case, so that created holds just this case's window and no caller
    // is left over from an earlier one.
    MemoryHost host;
    SharedState state;
    if (c.caller_exists) {
      MemoryWindow& caller = host.add_window("doc-caller");
      caller.position = c.caller_position;
      caller.scale = c.caller_scale;
    }
    std::string token = "t";
    token += std::to_string(n++);
    Answer answer;
    dispatcher_.dispatch("open_doc_window", {{"token", token}, {"title", ""}, {"payload", ""}}, "doc-caller", &host,
                         &state, testing::recording_reply(answer));
    host.run_posted();
    ASSERT_EQ(host.created.size(), 1u) << c.what;
    EXPECT_EQ(host.created[0].position.has_value(), c.expected.has_value()) << c.what;
    // The expectation above does not stop the test when it fails, so both optionals are checked
    // before they are dereferenced.
    if (c.expected && host.created[0].position) {
      EXPECT_DOUBLE_EQ(host.created[0].position->x, c.expected->x) << c.what;
      EXPECT_DOUBLE_EQ(host.created[0].position->y, c.expected->y) << c.what;
    }
  }
}

TEST_F(WindowCommandsTest, OpenDocWindowUndoesTheHandoffWhenTheWindowCannotBeMade) {
  host_.add_window("main");
  // Takes the label that token "dup" leads to, so that creating the window fails. The clash shows
  // only in the posted work: until then the answer is open and the payload is stored.
  host_.add_window("doc-dup");
  Answer answer;
  dispatcher_.dispatch("open_doc_window", {{"token", "dup"}, {"title", "t"}, {"payload", "p"}}, "main", &host_,
                       &state_, testing::recording_reply(answer));
  EXPECT_FALSE(answer.settled);
  EXPECT_TRUE(state_.handoffs.contains("dup"));
  host_.run_posted();
  ASSERT_TRUE(answer.settled);
  EXPECT_TRUE(answer.error_text().starts_with("新建窗口失败：")) << answer.error_text();
  // Longer than the prefix alone, so the host's reason must follow it.
  EXPECT_GT(answer.error_text().size(), std::string("新建窗口失败：").size());
  EXPECT_FALSE(state_.handoffs.contains("dup"));

  Answer ok;
  // The same host and state serve the next request, which shows that the failure leaves nothing
  // behind that blocks a fresh token.
  dispatcher_.dispatch("open_doc_window", {{"token", "fresh"}, {"title", "t"}, {"payload", "p"}}, "main", &host_,
                       &state_, testing::recording_reply(ok));
  host_.run_posted();
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.value, nullptr);
  EXPECT_TRUE(state_.handoffs.contains("fresh"));
}

TEST_F(WindowCommandsTest, ReleaseMemoryIsAnsweredAtOnceThenAsksOnlyTheCallersPage) {
  MemoryWindow& main = host_.add_window("main");
  MemoryWindow& doc = host_.add_window("doc-b");
  // An empty object and null both count as no arguments.
  for (const Json& args : {Json::object(), Json(nullptr)}) {
    const Answer answer = run("release_memory", args, "doc-b");
    ASSERT_TRUE(answer.ok) << answer.error_text();
    EXPECT_EQ(answer.value, nullptr);
  }
  // The answer does not wait for the web process: the request goes out from the main loop.
  EXPECT_TRUE(doc.requests.empty());
  host_.run_posted();
  // One request per call: two calls before the main loop runs are not merged into one.
  EXPECT_EQ(doc.requests, (std::vector<std::string>{"release_memory", "release_memory"}));
  EXPECT_TRUE(main.requests.empty());
  EXPECT_TRUE(host_.events.empty());
}

TEST_F(WindowCommandsTest, ReleaseMemoryRefusesEveryArgumentAndAsksNothing) {
  MemoryWindow& main = host_.add_window("main");
  // With two arguments given, only the general part of the message is matched, which leaves open
  // which of them it names.
  const std::vector<std::pair<Json, std::string>> refused = {
      {Json{{"window", "doc-b"}}, "takes no arguments, given `window`"},
      {Json{{"force", true}, {"label", "main"}}, "takes no arguments"},
      {Json::array({1}), "not an object"},
      {Json("main"), "not an object"},
  };
  for (const auto& [args, problem] : refused) {
    const Answer answer = run("release_memory", args);
    EXPECT_FALSE(answer.ok) << args.dump();
    EXPECT_NE(answer.error_text().find(problem), std::string::npos) << answer.error_text();
  }
  // Nothing was posted, so a refused call cannot reach a page later either.
  EXPECT_TRUE(host_.posted.empty());
  EXPECT_TRUE(main.requests.empty());
}

TEST_F(WindowCommandsTest, ReleaseMemoryFromAWindowClosedMeanwhileAsksNoOtherPage) {
  MemoryWindow& main = host_.add_window("main");
  // No window has this label, yet the call succeeds, because the answer is given before the window
  // is looked up. When the posted work then finds none, it must not fall back to main.
  ASSERT_TRUE(run("release_memory", Json::object(), "doc-gone").ok);
  host_.run_posted();
  EXPECT_TRUE(main.requests.empty());
}

TEST_F(WindowCommandsTest, CursorWindowPrefersTheCallerCountsEdgesAndSkipsUnreadableWindows) {
  MemoryWindow& main = host_.add_window("main");
  main.position = Point{0, 0};
  main.size = Size{1000, 800};
  MemoryWindow& a = host_.add_window("doc-a");
  a.position = Point{500, 400};
  a.size = Size{600, 500};
  MemoryWindow& b = host_.add_window("doc-b");
  b.position = Point{500, 400};
  b.size = Size{600, 500};
  MemoryWindow& blind = host_.add_window("doc-blind");
  // A window without a readable position. It must be skipped and must not make the whole command
  // fail.
  blind.position.reset();

  struct Case {
    const char* what;
    std::optional<Point> cursor;
    std::string prefer;
    Json expected;
  };
  // Main covers 0 to 1000 by 0 to 800; doc-a and doc-b both cover 500 to 1100 by 400 to 900. So
  // (600, 500) lies in all three and the preferred label decides, while (1050, 850) lies outside
  // main and goes to doc-a, which was added before doc-b. (1100, 900) is the far corner and still
  // inside; (1101, 901) is one step beyond.
  const std::vector<Case> cases = {
      {"over two windows, the preferred one wins", Point{600, 500}, "doc-b", "doc-b"},
      {"over two windows, preferring main", Point{600, 500}, "main", "main"},
      {"the first other window in registry order", Point{1050, 850}, "main", "doc-a"},
      {"the right and bottom edges are inside", Point{1100, 900}, "doc-b", "doc-b"},
      {"the left and top edges are inside", Point{0, 0}, "doc-a", "main"},
      {"a preferred label that is no window", Point{1050, 850}, "doc-zzz", "doc-a"},
      {"off every window", Point{1101, 901}, "main", nullptr},
      {"negative space", Point{-1, 10}, "main", nullptr},
      {"an unreadable cursor", std::nullopt, "main", nullptr},
  };
  for (const auto& c : cases) {
    host_.cursor = c.cursor;
    const Answer answer = run("cursor_window", {{"prefer", c.prefer}});
    ASSERT_TRUE(answer.ok) << c.what;
    EXPECT_EQ(answer.value, c.expected) << c.what;
  }
  MemoryHost empty;
  // The cursor is readable here, so the null answer comes from the lack of windows alone.
  empty.cursor = Point{1, 1};
  Answer none;
  dispatcher_.dispatch("cursor_window", {{"prefer", "main"}}, "main", &empty, &state_, testing::recording_reply(none));
  EXPECT_EQ(none.value, nullptr);
}

class SecondInstanceTest : public ::testing::Test {
 protected:
  // The file has to exist, because an argument counts as a document only if it is found. It lies
  // below work, so "rel/doc.tv" leads to it from there and from nowhere else in the folder.
  SecondInstanceTest() { folder_.write("work/rel/doc.tv", "x"); }
  TempFolder folder_;
  MemoryHost host_;
};

TEST_F(SecondInstanceTest, BringsMainForwardAndSendsOnlyItTheAbsoluteDocumentPath) {
  MemoryWindow& main = host_.add_window("main");
  MemoryWindow& doc = host_.add_window("doc-x");
  main.minimized = true;
  HandedOutPaths handed_out;
  // The relative path is resolved against the folder passed here and not against the working
  // directory of the test. The program name and the flag are passed over.
  handle_second_instance(host_, {"/usr/bin/tarnvale", "--flag", "rel/doc.tv"}, folder_.path() / "work", &handed_out);
  EXPECT_TRUE(handed_out.contains((folder_.path() / "work/rel/doc.tv").string())) << "the page may read what it is sent";
  EXPECT_FALSE(handed_out.contains("--flag"));
  EXPECT_FALSE(main.minimized);
  EXPECT_TRUE(main.focused);
  EXPECT_TRUE(doc.requests.empty());
  ASSERT_EQ(host_.events.size(), 1u);
  EXPECT_EQ(host_.events[0].window, "main");
  EXPECT_EQ(host_.events[0].event, "open-file");
  const std::string path = (folder_.path() / "work/rel/doc.tv").string();
  // Both sides are dumped from Json, so the comparison does not depend on how the path is escaped.
  EXPECT_EQ(host_.events[0].payload.dump(), Json({{"path", path}, {"target", "main"}}).dump());
}

TEST_F(SecondInstanceTest, WithoutADocumentOnlyBringsTheWindowForward) {
  MemoryWindow& main = host_.add_window("main");
  handle_second_instance(host_, {"/usr/bin/tarnvale"}, folder_.path());
  EXPECT_TRUE(main.focused);
  // The same relative argument as above, but from the parent folder, where it leads to no file:
  // the window comes forward and no event is sent.
  handle_second_instance(host_, {"/usr/bin/tarnvale", "rel/doc.tv"}, folder_.path());  // not there from here
  EXPECT_TRUE(host_.events.empty());
}

TEST_F(SecondInstanceTest, UsesTheFirstWindowWhenMainIsClosedAndNothingWithNoWindows) {
  // An absolute path to an existing document, so the missing event can be due only to there being
  // no window.
  handle_second_instance(host_, {"tarnvale", (folder_.path() / "work/rel/doc.tv").string()}, "/");
  EXPECT_TRUE(host_.events.empty());
  MemoryWindow& doc = host_.add_window("doc-only");
  // The refused focus must not hold back the document: the event is still sent, and its target
  // names the window that stood in for main.
  doc.fail_requests = "no focus today";
  handle_second_instance(host_, {"tarnvale", (folder_.path() / "work/rel/doc.tv").string()}, "/");
  ASSERT_EQ(host_.events.size(), 1u);
  EXPECT_EQ(host_.events[0].window, "doc-only");
  EXPECT_EQ(host_.events[0].payload["target"], "doc-only");
}

}  // namespace
}  // namespace tarnvale
