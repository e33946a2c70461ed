/*
 * Decodes minisign key and signature texts and checks a signature over bytes held in memory with
 * libsodium. Both entry points unwrap the text, split it into lines where comments are present,
 * and decode Base64 into a fixed layout: two algorithm bytes, eight key id bytes, then the key or
 * the signature. Verification goes from format to algorithm, key id, data and trusted comment, and
 * returns at the first mismatch.
 */
#include "commands/updates/minisign.h"

#include <sodium.h>

#include <cstring>
#include <optional>
#include <vector>

#include "core/base64.h"

namespace tarnvale {

namespace {

constexpr std::size_t kSignatureBlobSize = 2 + 8 + crypto_sign_BYTES;  // algorithm, key id, signature
constexpr std::size_t kKeyBlobSize = 2 + 8 + crypto_sign_PUBLICKEYBYTES;
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// The views point into `text`, so its owner must outlive them. Blank lines are dropped and one
// final "\r" is removed: "a\r\n\nb\n" gives "a" and "b", so a trailing line break does not change
// the line count the callers test.
std::vector<std::string_view> minisign_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// A text given as it is or wrapped once more in Base64, told apart by its comment line.
std::string unwrapped_text(std::string_view text) {
  text = trim_spaces(text);
  if (text.starts_with("untrusted comment:")) return std::string(text);
  // A bare key line is valid Base64 as well, but its bytes do not begin with the comment, so it
  // falls through and is returned still encoded.
  if (auto decoded = base64_decode(text)) {
    std::string inner(decoded->begin(), decoded->end());
    if (inner.starts_with("untrusted comment:")) return inner;
  }
  return std::string(text);
}

bool sodium_ready() {
  // sodium_init() returns 1 when the library is already set up, which counts as ready; the static
  // keeps the first result.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

Outcome<MinisignPublicKey> parse_minisign_public_key(std::string_view text) {
  const std::string unwrapped = unwrapped_text(text);
  std::string_view line = unwrapped;
  if (line.starts_with("untrusted comment:")) {
    const auto lines = minisign_lines(line);
    if (lines.size() != 2) return Outcome<MinisignPublicKey>::failure("公钥文本应为注释行和密钥行两行");
    line = lines[1];
  }
  auto blob = base64_decode(trim_spaces(line));
  if (!blob || blob->size() != kKeyBlobSize) return Outcome<MinisignPublicKey>::failure("公钥不是有效的 Base64 密钥");
  if ((*blob)[0] != 'E' || (*blob)[1] != 'd') return Outcome<MinisignPublicKey>::failure("公钥的算法不是 Ed25519");
  MinisignPublicKey key;
  // The size check above makes these fixed offsets valid: bytes 2 to 9 are the key id, 10 to 41
  // the key.
  std::memcpy(key.key_id.data(), blob->data() + 2, key.key_id.size());
  std::memcpy(key.key.data(), blob->data() + 10, key.key.size());
  return key;
}

Status verify_minisign(const MinisignPublicKey& key, std::string_view signature, const Bytes& data) {
  if (!sodium_ready()) return Status::failure("无法初始化签名校验库");
  const std::string text = unwrapped_text(signature);
  const auto lines = minisign_lines(text);
  if (lines.size() != 4 || !lines[0].starts_with("untrusted comment:") || !lines[2].starts_with(kTrustedPrefix)) {
    return Status::failure("签名文本格式无效");
  }
  auto blob = base64_decode(trim_spaces(lines[1]));
  auto global = base64_decode(trim_spaces(lines[3]));
  if (!blob || blob->size() != kSignatureBlobSize || !global || global->size() != crypto_sign_BYTES) {
    return Status::failure("签名文本格式无效");
  }
  // The case of the second letter decides what was signed: "ED" the digest, "Ed" the data itself.
  const bool prehashed = (*blob)[0] == 'E' && (*blob)[1] == 'D';
  const bool legacy = (*blob)[0] == 'E' && (*blob)[1] == 'd';
  if (!prehashed && !legacy) return Status::failure("签名算法不受支持");
  // The id only tells a wrong key apart with its own message; the proof is the signature check
  // below.
  if (std::memcmp(blob->data() + 2, key.key_id.data(), key.key_id.size()) != 0) {
    return Status::failure("签名所用的密钥不是本程序信任的密钥");
  }
  const std::uint8_t* signature_bytes = blob->data() + 10;

  bool valid = false;
  if (prehashed) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    valid = crypto_sign_verify_detached(signature_bytes, digest.data(), digest.size(), key.key.data()) == 0;
  } else {
    valid = crypto_sign_verify_detached(signature_bytes, data.data(), data.size(), key.key.data()) == 0;
  }
  if (!valid) return Status::failure("签名与更新包内容不符");

  // The trusted comment is covered by the second signature, over the first one and the comment.
  const std::string_view comment = lines[2].substr(kTrustedPrefix.size());
  // The second signature covers the 64 signature bytes without the algorithm and key id before
  // them, then the comment without its prefix or line ending.
  Bytes covered(signature_bytes, signature_bytes + crypto_sign_BYTES);
  covered.insert(covered.end(), comment.begin(), comment.end());
  if (crypto_sign_verify_detached(global->data(), covered.data(), covered.size(), key.key.data()) != 0) {
    return Status::failure("签名的可信注释已被改动");
  }
  return {};
}

}  // namespace tarnvale
