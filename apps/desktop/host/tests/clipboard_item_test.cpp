// The clipboard item the page reads and writes: what is taken from other programs (caps, text
// encodings) and what the page may put there.
#include "core/clipboard_item.h"

#include <gtest/gtest.h>

#include "core/facilities.h"
#include "support/call_recorder.h"
#include "support/memory_host.h"

namespace tarnvale {
namespace {

using testing::Answer;
using testing::MemoryHost;

// Exercises the clipboard item at two levels: the plain functions that turn clipboard bytes into
// an answer, and the clipboard facilities the page calls, run against an in-memory host. Facility
// calls go through one helper that also runs the posted work, so a test can look at the answer at
// once. Caps come from the type rules, while the refusal sentences are written out in full. A read
// leaves out what it cannot take and still succeeds; a write that contains anything unacceptable
// fails as a whole.
Bytes clip_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The eight signature bytes of a PNG, then the length (13) and type of its IHDR chunk. The picture
// ends there, so tests using it show what is checked at the front of the bytes and not that an
// image decodes.
const Bytes kPng = {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};

// The rule is dereferenced unchecked, so pass only a type that has one.
std::size_t cap_of(std::string_view type) { return clipboard_type_rule(type)->max_bytes; }

// Declared ahead because the part-way test below calls it before its definition.
Answer facility(const std::string& name, const Json& args, testing::MemoryWindow& window, MemoryHost& host);

TEST(ClipboardItem, ReadsTheProgramsTypesAndRefusesWhatIsTooLargeOrNoText) {
  // One entry for each outcome: blocks one byte over their cap, HTML ending in 0xFF (which cannot
  // occur in UTF-8), three good types, and a type outside the rules. The last one shows up neither
  // in the item nor among the refused.
  ClipboardItem item = {
      {std::string(kBlocksClipboardType), Bytes(cap_of(kBlocksClipboardType) + 1, '[')},
      {std::string(kCellsClipboardType), clip_bytes(R"([["a","b"]])")},
      {std::string(kHtmlClipboardType), clip_bytes("<b>粗</b>\xff")},
      {std::string(kTextClipboardType), clip_bytes("a\tb\n")},
      {std::string(kPngClipboardType), kPng},
      {"application/x-other", clip_bytes("not ours")},
  };
  const Json answer = clipboard_read_answer({item, {}});
  EXPECT_EQ(answer["item"], (Json{{"web application/x-quon-cells+json", R"([["a","b"]])"},
                                  {"image/png", bytes_value(kPng)},
                                  {"text/plain", "a\tb\n"}}));
  EXPECT_EQ(answer["refused"], (Json{"web application/x-rovel-quon-blocks", "text/html"}));
  // Only a type over its cap is named in the sentence; HTML that is no text is just absent.
  EXPECT_EQ(answer["refusal"], "剪贴板里的内容块超过 16 MB，已拒绝读取。");
  // An empty clipboard answers an empty object, which the page can tell from the null of an
  // unreadable one, and the refusal key is left out altogether.
  EXPECT_EQ(clipboard_read_answer({})["item"], Json::object());
  EXPECT_FALSE(clipboard_read_answer({}).contains("refusal"));
}

// What the read gave up on part-way (its bytes passed the cap) is refused with its sentence, in the
// typed read and in the text and picture reads alone.
TEST(ClipboardItem, ARepresentationGivenUpPartWayIsRefusedWithItsSentence) {
  struct Case {
    std::string type;
    // Null for the types that are checked through the typed read only.
    const char* facility;
    std::string sentence;
  };
  const Case cases[] = {
      {"text/plain", "clipboard:read_text", "剪贴板里的文字超过 4 MB，已拒绝读取。"},
      {"text/html", nullptr, "剪贴板里的带格式的文字（HTML）超过 8 MB，已拒绝读取。"},
      {"image/png", "clipboard:read_image", "剪贴板里的图片过大（超过 32 MB 或 8192 × 8192 像素），已拒绝读取。"},
      {"web application/x-quon-cells+json", nullptr, "剪贴板里的单元格超过 4 MB，已拒绝读取。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(clipboard_too_large_text(c.type), c.sentence);
    MemoryHost host;
    auto& main = host.add_window("main");
    host.clipboard_item = ClipboardItem{{"text/plain", clip_bytes("small")}};
    // The type is reported as too large apart from the item, which holds small text in each case.
    // For text/plain the type is therefore both present and given up, and must still be refused.
    host.clipboard_too_large = {c.type};
    const Answer read = facility("clipboard:read", {}, main, host);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.value["refusal"], c.sentence);
    EXPECT_NE(std::find(read.value["refused"].begin(), read.value["refused"].end(), Json(c.type)), read.value["refused"].end());
    // A read of one type has nothing else to hand over, so it fails with the sentence as its
    // value, where the typed read succeeds and carries the sentence beside the item.
    if (c.facility) {
      const Answer alone = facility(c.facility, {}, main, host);
      EXPECT_FALSE(alone.ok);
      EXPECT_EQ(alone.value, Json(c.sentence));
    }
  }
}

TEST(ClipboardItem, TextArrivesAsUtf8FromTheEncodingsProgramsOffer) {
  struct Case {
    const char* what;
    Bytes bytes;
    // No value means the bytes are not accepted as text.
    std::optional<std::string> text;
  };
  // The little-endian row traced: E5 5D is U+5DE5, and the pair D83D DE00 joins to U+1F600, four
  // bytes in UTF-8. C0 AF is a two-byte spelling of the slash, which UTF-8 forbids. The lengths 6
  // and 3 are passed explicitly because a string built from a bare literal stops at its first NUL;
  // a NUL at the end is dropped, one inside refuses the text.
  const std::vector<Case> cases = {
      {"UTF-8", clip_bytes("工艺 <b>x</b>"), "工艺 <b>x</b>"},
      {"UTF-8 with a byte-order mark and an ending NUL", clip_bytes(std::string("\xEF\xBB\xBFok\0", 6)), "ok"},
      {"UTF-16 little-endian with a mark", {0xFF, 0xFE, 'h', 0, 0xE5, 0x5D, 0x3D, 0xD8, 0x00, 0xDE}, "h工\xF0\x9F\x98\x80"},
      {"UTF-16 big-endian with a mark", {0xFE, 0xFF, 0, '<', 0, 'b', 0, '>'}, "<b>"},
      {"a lone surrogate", {0xFF, 0xFE, 0x3D, 0xD8, 'a', 0}, std::nullopt},
      {"a byte that starts no UTF-8 sequence", clip_bytes("a\x80"), std::nullopt},
      {"an overlong form", clip_bytes("\xC0\xAF"), std::nullopt},
      {"a NUL inside", clip_bytes(std::string("a\0b", 3)), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(clipboard_text(c.bytes), c.text) << c.what;
}

// Posted work runs before the return, since a reply that arrives through it would otherwise be
// missing from the answer handed back.
Answer facility(const std::string& name, const Json& args, testing::MemoryWindow& window, MemoryHost& host) {
  Answer answer;
  run_facility(name, args, window, host, testing::recording_reply(answer));
  host.run_posted();
  return answer;
}

TEST(ClipboardItem, ThePageWritesItsTypesAndReadsThemBack) {
  MemoryHost host;
  auto& main = host.add_window("main");
  // Text types travel as plain strings, binary ones as an object with Base64 under "$bytes"; this
  // Base64 holds the same 16 bytes as kPng.
  const Json item = {{"web application/x-rovel-quon-blocks", R"([{"id":"a"}])"},
                     {"image/png", {{"$bytes", "iVBORw0KGgoAAAANSUhEUg=="}}}};
  EXPECT_TRUE(facility("clipboard:write", {{"item", item}}, main, host).ok);
  const Answer read = facility("clipboard:read", {}, main, host);
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.value["item"]["web application/x-rovel-quon-blocks"], R"([{"id":"a"}])");
  EXPECT_EQ(read.value["item"]["image/png"], bytes_value(kPng));
  // A page that follows the clipboard asks for one type only; the picture is not handed over.
  const Answer blocks_only = facility("clipboard:read", {{"types", {"web application/x-rovel-quon-blocks"}}}, main, host);
  EXPECT_EQ(blocks_only.value["item"], (Json{{"web application/x-rovel-quon-blocks", R"([{"id":"a"}])"}}));
  // In order: an empty list, a string where a list belongs, a list with a type outside the rules,
  // and a list whose entry is no string.
  for (const Json& types : {Json::array(), Json("text/plain"), Json{"application/x-other"}, Json{3}}) {
    const Answer refused = facility("clipboard:read", {{"types", types}}, main, host);
    EXPECT_FALSE(refused.ok) << types.dump();
    EXPECT_NE(refused.error_text().find("`types`"), std::string::npos) << refused.error_text();
  }
  // An unreadable clipboard answers null, for the page to fall back to its own copies.
  host.clipboard_item.reset();
  EXPECT_EQ(facility("clipboard:read", {}, main, host).value, nullptr);
}

TEST(ClipboardItem, RefusesWritesOutsideTheProgramsTypesAndCaps) {
  MemoryHost host;
  auto& main = host.add_window("main");
  const std::string over(cap_of(kTextClipboardType) + 1, 'a');
  struct Case {
    const char* what;
    Json args;
  };
  // "AQID" is sound Base64 for the bytes 1, 2, 3, so that row fails on the missing PNG signature
  // and not on decoding; "iVBOR" fails for being a bare string.
  const std::vector<Case> cases = {
      {"no item", Json::object()},
      {"an empty item", {{"item", Json::object()}}},
      {"a type not carried", {{"item", {{"application/x-other", "x"}}}}},
      {"text that is not text", {{"item", {{"text/plain", 3}}}}},
      {"a picture that is text", {{"item", {{"image/png", "iVBOR"}}}}},
      {"a picture that is no PNG", {{"item", {{"image/png", {{"$bytes", "AQID"}}}}}}},
      {"text over its cap", {{"item", {{"text/plain", over}}}}},
  };
  for (const Case& c : cases) {
    const Answer answer = facility("clipboard:write", c.args, main, host);
    EXPECT_FALSE(answer.ok) << c.what;
    EXPECT_NE(answer.error_text().find("`item`"), std::string::npos) << c.what << ": " << answer.error_text();
  }
  // Checked once after all the refusals: the clipboard still holds its empty item, so no refused
  // write left a part behind.
  EXPECT_EQ(host.clipboard_item, ClipboardItem{});
}

}  // namespace
}  // namespace tarnvale
