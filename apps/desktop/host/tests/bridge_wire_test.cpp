/*
 * Checks the text format of calls from the pages and of the answers sent back, with the Base64
 * coding that carries bytes in both. `parse_bridge_call` turns text into a command name and
 * arguments, and `CallArguments` then reads byte arguments, which travel as an object whose one
 * key is `$bytes`. Bad Base64 therefore passes the parser and is refused only when the argument is
 * read. The refusal texts are compared exactly, since they show which check stopped a call.
 */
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
  // Lengths 1, 2 and 3 give two, one and no padding characters; 255 = 85 * 3 needs none and 256
  // leaves one byte over, so it needs two.
  for (std::size_t length : {1u, 2u, 3u, 255u, 256u}) {
    const Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(base64_decode(base64_encode(part)), part) << length;
  }
}

TEST(Base64, RefusesTextThatIsNotPaddedStandardBase64) {
  // Besides missing or excess padding, this refuses the URL alphabet (`-` and `_`), text after the
  // padding and leading white space, so a decoder that skips unknown characters would fail here.
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v!", "Zm-_", "Zg=a", "====", " Zm9v"}) {
    EXPECT_EQ(base64_decode(bad), std::nullopt) << bad;
  }
}

TEST(BridgeWire, ParsesCallsAndLeavesByteObjectsToTheCommandThatTakesThem) {
  auto call = parse_bridge_call(R"({"cmd":"write_file_bytes","args":{"path":"a","data":{"$bytes":"AAH/"},)"
                                R"("assets":[{"md5":"m","data":{"$bytes":""}}],"numbers":[0,1,255],"bad":{"$bytes":"@@"}}})");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->command, "write_file_bytes");
  const CallArguments args(call->command, call->args);
  EXPECT_EQ(args.byte_length("data"), 3u) << "known before decoding";
  // `AAH/` stands for the 6-bit values 0, 0, 7 and 63, which join into the bytes 0, 1 and 255. The
  // plain number array further down must give the same bytes.
  EXPECT_EQ(args.bytes("data"), (Bytes{0, 1, 255}));
  const auto assets = args.package_assets("assets");
  ASSERT_EQ(assets.size(), 1u);
  EXPECT_TRUE(assets[0].data.empty());
  EXPECT_EQ(args.bytes("numbers"), (Bytes{0, 1, 255}));
  EXPECT_EQ(args.byte_length("numbers"), 3u);
  // Text that is not Base64 is refused as the argument's type, when the command takes it.
  EXPECT_THROW(args.bytes("bad"), ArgumentRejected);
  EXPECT_THROW(args.byte_length("path"), ArgumentRejected);

  // An object with a second key is an ordinary object.
  call = parse_bridge_call(R"({"cmd":"x","args":{"o":{"$bytes":"AA==","other":1}}})");
  ASSERT_TRUE(call);
  EXPECT_THROW(CallArguments("x", call->args).bytes("o"), ArgumentRejected);

  // Missing arguments become an empty object, so commands without any need no special case.
  call = parse_bridge_call(R"({"cmd":"take_initial_file"})");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->args, Json::object());
}

TEST(BridgeWire, ByteLengthsFollowThePadding) {
  for (const auto& [text, length] : std::vector<std::pair<std::string, std::size_t>>{
           {"", 0}, {"Zg==", 1}, {"Zm8=", 2}, {"Zm9v", 3}, {"Zm9vZg==", 4}}) {
    // The length comes from the text alone: `Zm9vZg==` has two groups of four, so 2 * 3 minus two
    // padding characters is 4. It must agree with what decoding gives.
    const Json arguments{{"d", {{"$bytes", text}}}};
    const CallArguments args("x", arguments);
    EXPECT_EQ(args.byte_length("d"), length) << text;
    EXPECT_EQ(args.bytes("d").size(), length) << text;
  }
  const Json unpadded{{"d", {{"$bytes", "Zg"}}}};
  EXPECT_THROW(CallArguments("x", unpadded).byte_length("d"), ArgumentRejected);
}

TEST(BridgeWire, RefusesMalformedCalls) {
  for (const char* bad : {"", "not json", "[]", R"({"args":{}})", R"({"cmd":5})", R"({"cmd":"x","args":[1]})",
                          R"({"cmd":"x","args":"a"})"}) {
    // Declared inside the loop, so a text left by an earlier case cannot satisfy the check.
    std::string refusal;
    EXPECT_FALSE(parse_bridge_call(bad, refusal)) << bad;
    EXPECT_EQ(refusal, "malformed bridge call") << bad;
  }
}

// The arguments are built by our own tree builder (large objects' keys indexed); it must give what the
// library's parser gives, key order and repeated keys included, and refuse what it refuses.
TEST(BridgeWire, ArgumentsAreBuiltExactlyAsTheLibraryParsesThem) {
  std::string wide = "{";
  // The 40 entries use only 23 different keys, so 17 of them repeat: `k0` comes at 0 and again at
  // 23. This makes an object that is both wide and full of repeated keys.
  for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string((i * 7) % 23) + "\":" + std::to_string(i) + ",";
  wide += R"("z":{"a":[1,{"b":null}],"a":true}})";
  // Includes the largest unsigned 64-bit number, an escaped surrogate pair and an empty key. The
  // lone surrogate among the refused texts below is the counterpart to the pair.
  const std::string texts[] = {
      R"({"b":1,"a":2,"b":3})", R"([1,-2,3.5e2,18446744073709551615,"\u5de5\ud83d\ude00",true,false,null,[],{}])",
      R"("just text")", "42", wide, R"({"a":{"a":{"a":[[[]],{}]}},"":""})",
  };
  for (const std::string& text : texts) {
    auto call = parse_bridge_call(R"({"cmd":"x","args":{"v":)" + text + "}}");
    ASSERT_TRUE(call) << text;
    const Json expected = Json::parse(text);
    EXPECT_EQ(call->args["v"], expected) << text;
    EXPECT_EQ(call->args["v"].dump(), expected.dump()) << "key order: " << text;
  }
  for (const char* bad : {R"({"cmd":"x","args":{"v":[1,]}})", R"({"cmd":"x","args":{"v":{"a"}}})",
                          R"({"cmd":"x","args":{}} trailing)", R"({"cmd":"x","args":{"v":"\ud800"}})"}) {
    std::string refusal;
    EXPECT_FALSE(parse_bridge_call(bad, refusal)) << bad;
    EXPECT_EQ(refusal, "malformed bridge call") << bad;
  }
}

TEST(BridgeWire, DeepNestingIsRefusedWhileParsingWithoutExhaustingTheStack) {
  // Far deeper than any stack would survive in a recursive walk.
  const std::size_t levels = 1000000;
  // The brackets are balanced, so depth is the only reason to refuse this text.
  const std::string deep = R"({"cmd":"x","args":{"a":)" + std::string(levels, '[') + std::string(levels, ']') + "}}";
  std::string refusal;
  EXPECT_FALSE(parse_bridge_call(deep, refusal));
  EXPECT_EQ(refusal, "bridge call nested deeper than 64 levels");

  // The limit itself is accepted: the call object is level 1, its arguments level 2.
  auto nested = [](int arrays) {
    return R"({"cmd":"x","args":{"a":)" + std::string(arrays, '[') + std::string(arrays, ']') + "}}";
  };
  // 62 arrays and the two objects around them make 64 levels, the last depth accepted; 63 arrays
  // make 65.
  EXPECT_TRUE(parse_bridge_call(nested(62), refusal)) << refusal;
  EXPECT_FALSE(parse_bridge_call(nested(63), refusal));
}

TEST(BridgeWire, TextLongerThanTheLimitIsRefusedBeforeParsing) {
  BridgeLimits limits;
  limits.text = 3 << 20;
  // The text before the filler is 46 characters, so `call` ends 54 characters below the limit. The
  // 100 added for the first check take it 46 above.
  const std::string call = R"({"cmd":"dwg_to_dxf","args":{"data":{"$bytes":")" + std::string((3 << 20) - 100, 'A');
  std::string refusal;
  // Unterminated on purpose: parsing it would call it malformed.
  EXPECT_FALSE(parse_bridge_call(call + std::string(100, 'A'), refusal, limits));
  EXPECT_EQ(refusal, "调用数据过大（超过 3 MB），已拒绝");
  EXPECT_FALSE(parse_bridge_call(call, refusal, limits));
  EXPECT_EQ(refusal, "malformed bridge call") << "within the limit the text is parsed";
  // Base64 writes three bytes as four characters, so this is 1 GiB of bytes in that form plus 16
  // MiB: 357913941 * 4 + 16777216 = 1448432980.
  EXPECT_EQ(kBridgeTextLimit, (std::size_t{1} << 30) / 3 * 4 + (std::size_t{16} << 20));
}

TEST(BridgeWire, EncodesAnswersWithBytesAsBase64AndKeepsKeyOrder) {
  Json record = Json::object();
  record["document"] = bytes_value({1, 2, 3});
  record["kind"] = "doc";
  record["snapshot"] = nullptr;
  // Bytes inside an object in an array must be encoded like those at the top level, and empty
  // bytes stay a `$bytes` object with empty text.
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
