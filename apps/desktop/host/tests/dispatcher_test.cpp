// The dispatcher's own behaviour, with probe commands whose bodies record that they ran.
#include "core/dispatcher.h"

#include <gtest/gtest.h>

#include "support/call_recorder.h"

namespace tarnvale {
namespace {

using testing::Answer;
using testing::call;

// The dispatcher is built from the table before SetUp fills it, so these tests also rely on it
// seeing commands added later. table_ has to stay declared above dispatcher_, which is initialised
// from it.
class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Arguments are read first and ran_ is set after them, so a refused argument leaves ran_
    // false. The same order makes a bad path get reported before bad data.
    table_.add("write_probe", [this](CommandCall& c) {
      const auto path = c.args.text("path");
      const auto data = c.args.bytes("data");
      ran_ = true;
      c.reply.resolve(Json{{"path", path}, {"size", data.size()}});
    });
    table_.add("zip_probe", [this](CommandCall& c) {
      const auto document = c.args.bytes("document");
      const auto kind = c.args.text("kind");
      // Optional argument: an absent key and a null both give an empty value, which the reply
      // shows as null.
      const auto snapshot = c.args.bytes_or_null("snapshot");
      const auto assets = c.args.package_assets("assets");
      ran_ = true;
      c.reply.resolve(Json{{"snapshot", snapshot ? Json(snapshot->size()) : Json(nullptr)},
                           {"assets", assets.size()}});
    });
    table_.add("caller_probe", [this](CommandCall& c) {
      ran_ = true;
      c.reply.resolve(c.caller_label);
    });
    table_.add("failing_probe", [](CommandCall& c) { c.reply.reject("读取文件失败：权限不足（拒绝访问）"); });
    // Throws instead of answering, to show that the dispatcher itself turns an escaped exception
    // into a reply.
    table_.add("faulty_probe", [](CommandCall&) { throw std::runtime_error("boom"); });
  }

  Answer run(const std::string& command, const Json& args) { return call(dispatcher_, command, args); }

  CommandTable table_;
  Dispatcher dispatcher_{table_};
  bool ran_ = false;
};

TEST_F(DispatcherTest, NamesAreComparedExactly) {
  // Near misses of a registered name: other case, a space at either end, one character short or
  // long, a bare prefix, and nothing. None may be trimmed or folded into a match.
  for (const std::string name : {"Write_probe", "WRITE_PROBE", "write_probe ", " write_probe", "write_prob",
                                 "write_probe_", "write", ""}) {
    const Answer answer = run(name, Json{{"path", "a"}, {"data", Json::array()}});
    EXPECT_TRUE(answer.settled && !answer.ok) << "[" << name << "]";
    EXPECT_EQ(answer.error_text(), unknown_command_text(name));
  }
  EXPECT_FALSE(ran_);
}

TEST_F(DispatcherTest, RefusesMissingAndMistypedArgumentsBeforeTheBodyRuns) {
  struct Case {
    const char* what;
    Json args;
    const char* named_key;
  };
  // Each case breaks the arguments in one way and names the key the error has to mention. A byte
  // is a whole number from 0 to 255, so 256, -1 and 1.5 are refused, and so is text, even text
  // that looks like base64.
  const std::vector<Case> cases = {
      {"no path", Json{{"data", Json::array()}}, "path"},
      {"path null", Json{{"path", nullptr}, {"data", Json::array()}}, "path"},
      {"path a number", Json{{"path", 7}, {"data", Json::array()}}, "path"},
      {"path missing, data wrong too: only the first is named", Json{{"data", "x"}}, "path"},
      {"no data", Json{{"path", "a"}}, "data"},
      {"256 in data", Json{{"path", "a"}, {"data", {1, 256}}}, "data"},
      {"-1 in data", Json{{"path", "a"}, {"data", {-1}}}, "data"},
      {"a fraction in data", Json{{"path", "a"}, {"data", {1.5}}}, "data"},
      {"a text element in data", Json{{"path", "a"}, {"data", {"1"}}}, "data"},
      {"data a string", Json{{"path", "a"}, {"data", "AAEC"}}, "data"},
      {"data null", Json{{"path", "a"}, {"data", nullptr}}, "data"},
      {"data an object", Json{{"path", "a"}, {"data", Json::object()}}, "data"},
  };
  for (const auto& c : cases) {
    const Answer answer = run("write_probe", c.args);
    ASSERT_TRUE(answer.settled) << c.what;
    EXPECT_FALSE(answer.ok) << c.what;
    const std::string text = answer.error_text();
    // The key is looked for with its backticks, so the word "path" or "data" elsewhere in the
    // sentence does not count.
    EXPECT_NE(text.find(std::string("`") + c.named_key + "`"), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("write_probe"), std::string::npos) << c.what << ": " << text;
  }
  // ran_ is not reset between cases, so a single body that got past its arguments in any round
  // would show here.
  EXPECT_FALSE(ran_);
}

TEST_F(DispatcherTest, AcceptsEmptyArraysBinaryBytesAndIgnoresUnnamedKeys) {
  Answer answer = run("write_probe", Json{{"path", "a"}, {"data", Json::array()}, {"extra", {1, 2}}});
  ASSERT_TRUE(answer.ok) << answer.value.dump();
  EXPECT_EQ(answer.value, (Json{{"path", "a"}, {"size", 0}}));

  // Bytes may arrive as a binary value or as an array of numbers; both forms end up as the same
  // kind of data in the body. Here the three bytes 0, 1 and 255 give size 3.
  answer = run("write_probe", Json{{"path", "a"}, {"data", bytes_value({0, 1, 255})}});
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.value["size"], 3);

  answer = run("write_probe", Json{{"path", "a"}, {"data", {0, 255}}});
  ASSERT_TRUE(answer.ok);
  EXPECT_EQ(answer.value["size"], 2);
}

TEST_F(DispatcherTest, SnapshotAbsentAndNullAreTheSameAndAssetsAreChecked) {
  const Json base = {{"document", {1}}, {"kind", "doc"}, {"assets", Json::array()}};
  Json with_null = base;
  // The key is present with a null value here, while base lacks it altogether; the two answers
  // must be equal.
  with_null["snapshot"] = nullptr;
  EXPECT_EQ(run("zip_probe", base).value, run("zip_probe", with_null).value);
  EXPECT_EQ(run("zip_probe", base).value["snapshot"], nullptr);

  struct Case {
    const char* what;
    Json assets;
  };
  // The error names the outer key `assets` even when the fault lies deeper, such as a 256 inside
  // the data of one element.
  const std::vector<Case> refused = {
      {"not an array", "x"},
      {"an element that is not an object", {1}},
      {"no md5", {{{"data", {1}}}}},
      {"no data", {{{"md5", "d41d8cd98f00b204e9800998ecf8427e"}}}},
      {"md5 not text", {{{"md5", 1}, {"data", {1}}}}},
      {"data holding 256", {{{"md5", "x"}, {"data", {256}}}}},
  };
  for (const auto& c : refused) {
    Json args = base;
    args["assets"] = c.assets;
    const Answer answer = run("zip_probe", args);
    EXPECT_FALSE(answer.ok) << c.what;
    EXPECT_NE(answer.error_text().find("`assets`"), std::string::npos) << c.what << ": " << answer.error_text();
  }
  Json snapshot_text = base;
  snapshot_text["snapshot"] = "x";
  EXPECT_NE(run("zip_probe", snapshot_text).error_text().find("`snapshot`"), std::string::npos);

  Json good = base;
  // Just the shape of an element is checked at this level: "x" passes as md5 though it is no
  // digest, empty data is fine, and the unnamed key is ignored.
  good["assets"] = {{{"md5", "x"}, {"data", Json::array()}, {"other", true}}};
  EXPECT_EQ(run("zip_probe", good).value["assets"], 1);
}

TEST_F(DispatcherTest, InjectsTheCallerLabelWhateverTheArgumentsSay) {
  for (const std::string label : {"main", "doc-abc_1", "other"}) {
    // The label comes from the calling window, passed as the last argument. Keys of the same name
    // sent by a page must not replace it, or one window could speak for another.
    const Answer answer = call(dispatcher_, "caller_probe", Json{{"caller_label", "forged"}, {"label", "forged"}},
                               nullptr, nullptr, label);
    ASSERT_TRUE(answer.ok);
    EXPECT_EQ(answer.value, label);
  }
}

TEST_F(DispatcherTest, PassesABodysSentenceOnByteForByteAndAnswersOnce) {
  Answer answer = run("failing_probe", Json::object());
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.error_text(), "读取文件失败：权限不足（拒绝访问）");
  // A reply may be given once; a second answer to the same call would raise this count.
  EXPECT_EQ(answer.count, 1);

  // The thrown text reaches the caller inside an ordinary refusal, and the call is still answered
  // exactly once.
  answer = run("faulty_probe", Json::object());
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.count, 1);
  EXPECT_NE(answer.error_text().find("boom"), std::string::npos);
}

TEST_F(DispatcherTest, NullArgumentsCountAsAnEmptyObject) {
  // caller_probe reads no arguments, so nothing but the null itself could make this call fail.
  const Answer answer = run("caller_probe", nullptr);
  EXPECT_TRUE(answer.ok);
}

}  // namespace
}  // namespace tarnvale
