// The package signature: only a signature by the built-in key over exactly these bytes, with its
// trusted comment intact, is accepted.
#include "commands/updates/minisign.h"

#include <gtest/gtest.h>

#include "support/minisign_signer.h"

namespace tarnvale {
namespace {

using testing::MinisignSigner;

// Checks the way from key text to verdict: a MinisignSigner supplies the key,
// parse_minisign_public_key reads it, and verify_minisign then judges signatures against package
// bytes that match or differ in one respect. Each refusal by verify_minisign is compared with its
// exact message, so the tests fix which check refuses and not just that one does.
const Bytes kPackage = {'P', 'K', 3, 4, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(MinisignKey, IsReadFromTheLineTheFileAndTheSettingForm) {
  const MinisignSigner signer;
  ASSERT_EQ(signer.key_setting().size(), 152u);  // the form the installation setting carries
  for (const std::string& text : {signer.key_line(), signer.key_file(), signer.key_setting()}) {
    auto key = parse_minisign_public_key(text);
    ASSERT_TRUE(key.ok()) << text << ": " << key.error();
    EXPECT_TRUE(verify_minisign(key.value(), signer.sign(kPackage), kPackage).ok()) << text;
  }
  for (const char* bad : {"", "not base64!", "AAAA", "untrusted comment: x\n"}) {
    EXPECT_FALSE(parse_minisign_public_key(bad).ok()) << bad;
  }
}

TEST(MinisignSignature, AcceptsBothSignedFormsAndRefusesEveryAlteration) {
  const MinisignSigner signer;
  const MinisignSigner stranger(0x0102030405060708ULL);
  const MinisignSigner same_id_other_key;  // same key id, other key: only the signature check catches it
  const auto key = parse_minisign_public_key(signer.key_setting()).value();

  Bytes altered = kPackage;
  // Flips the lowest bit of the last byte, so 9 becomes 8 and the length stays the same.
  altered.back() ^= 1;
  const Bytes truncated(kPackage.begin(), kPackage.end() - 1);
  std::string comment_changed = signer.sign(kPackage);
  // 12 is the length of "file:pkg.zip". Were that text absent, find would give npos and replace
  // would throw, so an unaltered comment cannot slip through as the altered case.
  comment_changed.replace(comment_changed.find("file:pkg.zip"), 12, "file:evil.zip");
  const std::string signature = signer.sign(kPackage);
  const std::string wrapped = base64_encode(Bytes(signature.begin(), signature.end()));

  struct Case {
    const char* name;
    std::string signature;
    // A reference, so kPackage, altered and truncated must outlive the table.
    const Bytes& data;
    const char* cause;  // empty: accepted
  };
  // In "three lines" the search starts at size() - 2 to pass over a newline in last place; the cut
  // then falls at the newline before the final line.
  const std::vector<Case> cases = {
      {"prehashed", signature, kPackage, ""},
      {"legacy", signer.sign(kPackage, false), kPackage, ""},
      {"signature file in Base64", wrapped, kPackage, ""},
      {"one byte changed", signature, altered, "签名与更新包内容不符"},
      {"last byte missing", signature, truncated, "签名与更新包内容不符"},
      {"other key id", stranger.sign(kPackage), kPackage, "签名所用的密钥不是本程序信任的密钥"},
      {"other key, same id", same_id_other_key.sign(kPackage), kPackage, "签名与更新包内容不符"},
      {"trusted comment changed", comment_changed, kPackage, "签名的可信注释已被改动"},
      {"empty", "", kPackage, "签名文本格式无效"},
      {"three lines", signature.substr(0, signature.rfind('\n', signature.size() - 2)), kPackage, "签名文本格式无效"},
  };
  for (const Case& c : cases) {
    const Status verified = verify_minisign(key, c.signature, c.data);
    EXPECT_EQ(verified.ok(), std::string(c.cause).empty()) << c.name;
    EXPECT_EQ(verified.error(), c.cause) << c.name;
  }
}

}  // namespace
}  // namespace tarnvale
