#include "core/bridge_wire.h"

#include <gtest/gtest.h>

#include "core/base64.h"

namespace tarnvale {
namespace {

TEST(Base64, RoundTripsEveryLengthAndByteValue) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  const std::vector<std::pair<Bytes, std::string>> known = {
      {{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xff, 0xfe}, "//4="}};
  for (const auto& [bytes, text] : known) {
    EXPECT_EQ(base64_encode(bytes), text);
    EXPECT_EQ(base64_decode(text), bytes);
  }
  for (std::size_t length : {1u, 2u, 3u, 255u, 256u}) {
    const Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(base64_decode(base64_encode(part)), part) << length;
  }
}

TEST(Base64, RefusesTextThatIsNotPaddedStandardBase64) {
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v!", "Zm-_", "Zg=a", "====", " Zm9v"}) {
    EXPECT_EQ(base64_decode(bad), std::nullopt) << bad;
  }
}

TEST(BridgeWire, ParsesCallsAndTurnsByteObjectsIntoBytes) {
  auto call = parse_bridge_call(R"({"cmd":"write_file_bytes","args":{"path":"a","data":{"$bytes":"AAH/"},)"
                                R"("assets":[{"md5":"m","data":{"$bytes":""}}],"numbers":[0,1,255]}})");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->command, "write_file_bytes");
  ASSERT_TRUE(call->args["data"].is_binary());
  EXPECT_EQ(call->args["data"].get_binary(), (Bytes{0, 1, 255}));
  ASSERT_TRUE(call->args["assets"][0]["data"].is_binary());
  EXPECT_TRUE(call->args["assets"][0]["data"].get_binary().empty());
  EXPECT_EQ(call->args["numbers"], Json::array({0, 1, 255}));

  // An object with a second key is an ordinary object.
  call = parse_bridge_call(R"({"cmd":"x","args":{"o":{"$bytes":"AA==","other":1}}})");
  ASSERT_TRUE(call);
  EXPECT_TRUE(call->args["o"].is_object());

  call = parse_bridge_call(R"({"cmd":"take_initial_file"})");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->args, Json::object());
}

TEST(BridgeWire, RefusesMalformedCalls) {
  for (const char* bad : {"", "not json", "[]", R"({"args":{}})", R"({"cmd":5})", R"({"cmd":"x","args":[1]})",
                          R"({"cmd":"x","args":"a"})", R"({"cmd":"x","args":{"d":{"$bytes":"@@"}}})"}) {
    EXPECT_FALSE(parse_bridge_call(bad)) << bad;
  }
}

TEST(BridgeWire, EncodesAnswersWithBytesAsBase64AndKeepsKeyOrder) {
  Json record = Json::object();
  record["document"] = bytes_value({1, 2, 3});
  record["kind"] = "doc";
  record["snapshot"] = nullptr;
  record["assets"] = Json::array({Json{{"md5", "m"}, {"data", bytes_value({})}}});
  EXPECT_EQ(encode_bridge_answer(true, record),
            R"({"ok":true,"value":{"document":{"$bytes":"AQID"},"kind":"doc","snapshot":null,)"
            R"("assets":[{"md5":"m","data":{"$bytes":""}}]}})");
  EXPECT_EQ(encode_bridge_answer(false, "读取失败：无"), R"({"ok":false,"error":"读取失败：无"})");
  EXPECT_EQ(encode_bridge_answer(true, nullptr), R"({"ok":true,"value":null})");
  // Text that is not UTF-8 (a file name, say) still gives an answer.
  EXPECT_FALSE(encode_bridge_answer(true, std::string("a\xff")).empty());
}

}  // namespace
}  // namespace tarnvale
