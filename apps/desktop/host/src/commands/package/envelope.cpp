/*
 * Seals a package under a password and opens it again. Readers go through version_of, which
 * recognises the header layout, and envelope_header_length, which turns it into the offset of the
 * salt. From there sealing and unsealing walk the same run of salt, IV, tag and ciphertext. Both
 * derive the AES key anew from the password and the stored salt, then feed the data through
 * run_cipher. The header stays outside the ciphertext, so the file id and label can be read
 * without the password.
 */
#include "commands/package/envelope.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace tarnvale {

namespace {

constexpr std::size_t kMagicLength = 8;
// envelope.h has to spell out the 8, since kMagicLength is private here; changing only one of them
// stops the build. The sum is 8 + 2 * 256 = 520.
static_assert(kEnvelopeLongestHeader == kMagicLength + 2 * (1 + 255), "the longest header follows the magic");
// Not stored in the envelope: with another count the same password gives another key, and files
// already written no longer open.
constexpr int kIterations = 120000;
constexpr std::size_t kKeyLength = 32;
// The index plus 2 is the version, and seal_envelope picks by the same index, so the order
// matters.
constexpr const char* kMagics[] = {"QUONENC2", "QUONENC3", "QUONENC4"};

// 2, 3 or 4; 0 for bytes that carry no magic.
int version_of(const Bytes& bytes) {
  // memcmp below reads eight bytes whatever the size.
  if (bytes.size() < kMagicLength) return 0;
  for (int v = 0; v < 3; ++v) {
    if (std::memcmp(bytes.data(), kMagics[v], kMagicLength) == 0) return v + 2;
  }
  return 0;
}

// The decoder of the web platform: each maximal invalid part becomes one U+FFFD, so a field cut
// inside a character reads here exactly as the page reads it.
std::string decode_utf8_lossy(const std::uint8_t* data, std::size_t size) {
  std::string out;
  const char* replacement = "\xEF\xBF\xBD";
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t lead = data[i];
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    std::size_t needed = 0;
    // Bounds of the next continuation byte. E0, ED, F0 and F4 narrow them for the first one only,
    // which keeps out overlong forms, surrogates and values past U+10FFFF.
    std::uint8_t lower = 0x80;
    std::uint8_t upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      needed = 2;
      if (lead == 0xE0) lower = 0xA0;
      if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      needed = 3;
      if (lead == 0xF0) lower = 0x90;
      if (lead == 0xF4) upper = 0x8F;
    } else {
      out += replacement;
      ++i;
      continue;
    }
    std::size_t seen = 0;
    while (seen < needed && i + 1 + seen < size) {
      const std::uint8_t next = data[i + 1 + seen];
      if (next < lower || next > upper) break;
      lower = 0x80;
      upper = 0xBF;
      ++seen;
    }
    if (seen == needed) {
      out.append(reinterpret_cast<const char*>(data + i), needed + 1);
    } else {
      out += replacement;
    }
    // Skips the lead and the continuation bytes that fitted; the byte that broke the sequence is
    // read again as a lead. E4 B8 41 gives one U+FFFD, then "A".
    i += 1 + seen;
  }
  return out;
}

// `length_at` is the place of the length byte. A field reaching past the end gives nullopt, not a
// shortened text: with length_at 8 and a length of 5, at least 14 bytes are needed.
std::optional<std::string> header_text_field(const Bytes& bytes, std::size_t length_at) {
  if (bytes.size() <= length_at) return std::nullopt;
  const std::size_t length = bytes[length_at];
  if (length == 0 || bytes.size() < length_at + 1 + length) return std::nullopt;
  std::string text = decode_utf8_lossy(bytes.data() + length_at + 1, length);
  if (text.empty()) return std::nullopt;
  return text;
}

// Counts bytes, so it may split a character. The limit also keeps the size within the one-byte
// length field.
std::string_view cut(std::string_view text) { return text.substr(0, std::min(text.size(), kEnvelopeFieldLimit)); }

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The AES key of a password and salt; wiped by its owner.
struct DerivedKey {
  std::array<unsigned char, kKeyLength> bytes{};
  bool ok = false;
  // OPENSSL_cleanse, because a plain fill of memory about to die may be optimised away.
  ~DerivedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Fills the caller's object in place, so the key is not copied out of the memory that gets wiped.
// `salt` must point to kEnvelopeSaltLength bytes.
void derive_key(DerivedKey& key, std::string_view password, const std::uint8_t* salt) {
  key.ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt,
                             static_cast<int>(kEnvelopeSaltLength), kIterations, EVP_sha256(),
                             static_cast<int>(key.bytes.size()), key.bytes.data()) == 1;
}

// The update functions take an int; a package is fed in pieces well below its bound.
constexpr std::size_t kCipherPiece = std::size_t{1} << 30;

// Serves both directions: EVP_CipherUpdate follows the one the context was initialised with. GCM
// gives out as many bytes as it takes in, so `out` needs room for `size`. Empty input succeeds
// without a call.
bool run_cipher(EVP_CIPHER_CTX* context, const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
  while (size > 0) {
    const std::size_t piece = std::min(size, kCipherPiece);
    int written = 0;
    if (EVP_CipherUpdate(context, out, &written, in, static_cast<int>(piece)) != 1) return false;
    in += piece;
    out += written;
    size -= piece;
  }
  return true;
}

}  // namespace

bool is_envelope(const Bytes& bytes) { return version_of(bytes) != 0; }

// Adds up the length bytes without checking that the last field is really there, so the answer may
// exceed bytes.size(). Version 4 with a 3-byte id and a 2-byte label: after_id is 8 + 1 + 3 = 12,
// the header 12 + 1 + 2 = 15.
std::optional<std::size_t> envelope_header_length(const Bytes& bytes) {
  const int version = version_of(bytes);
  if (version == 2) return kMagicLength;
  if (version == 0 || bytes.size() <= kMagicLength) return std::nullopt;
  const std::size_t after_id = kMagicLength + 1 + bytes[kMagicLength];
  if (version == 3) return after_id;
  if (bytes.size() <= after_id) return std::nullopt;
  return after_id + 1 + bytes[after_id];
}

// Bytes without a magic have no header length and so count as cut short too. A version 2 envelope
// needs at least 8 + 44 = 52 bytes.
bool is_cut_short_envelope(const Bytes& bytes) {
  const auto header = envelope_header_length(bytes);
  return !header || bytes.size() < *header + kEnvelopeSealedOverhead;
}

std::optional<std::string> envelope_file_id(const Bytes& bytes) {
  const int version = version_of(bytes);
  if (version != 3 && version != 4) return std::nullopt;
  return header_text_field(bytes, kMagicLength);
}

std::optional<std::string> envelope_label(const Bytes& bytes) {
  // The size check comes first because version_of proves only the eight magic bytes, and the id's
  // length byte behind them is needed to skip the id.
  if (version_of(bytes) != 4 || bytes.size() <= kMagicLength) return std::nullopt;
  return header_text_field(bytes, kMagicLength + 1 + bytes[kMagicLength]);
}

Outcome<Bytes> seal_envelope(const Bytes& package, std::string_view password, std::string_view file_id,
                             std::string_view label) {
  // A file sealed with an empty password could be opened by anyone.
  if (password.empty()) return Outcome<Bytes>::failure("保存失败：本机文件密钥为空");
  const std::string_view id = cut(file_id);
  const std::string_view name = cut(label);
  Bytes out;
  out.reserve(kMagicLength + 2 + id.size() + name.size() + kEnvelopeSealedOverhead + package.size());
  const char* magic = !name.empty() ? kMagics[2] : !id.empty() ? kMagics[1] : kMagics[0];
  out.insert(out.end(), magic, magic + kMagicLength);
  // A label without an id still writes a zero length byte for the id, since readers find the label
  // by stepping over it.
  if (!id.empty() || !name.empty()) {
    out.push_back(static_cast<std::uint8_t>(id.size()));
    out.insert(out.end(), id.begin(), id.end());
  }
  if (!name.empty()) {
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
  }
  const std::size_t sealed_at = out.size();
  // Grown to its final size before pointers into it are taken; a later growth could move the
  // buffer under them.
  out.resize(sealed_at + kEnvelopeSealedOverhead + package.size());
  std::uint8_t* salt = out.data() + sealed_at;
  std::uint8_t* iv = salt + kEnvelopeSaltLength;
  std::uint8_t* tag = iv + kEnvelopeIvLength;
  std::uint8_t* ciphertext = tag + kEnvelopeTagLength;
  const auto failed = [] { return Outcome<Bytes>::failure("保存失败：无法加密文件"); };
  // Drawn anew for each call, as GCM must not meet the same key and IV twice.
  if (RAND_bytes(salt, static_cast<int>(kEnvelopeSaltLength)) != 1 ||
      RAND_bytes(iv, static_cast<int>(kEnvelopeIvLength)) != 1) {
    return failed();
  }
  DerivedKey key;
  derive_key(key, password, salt);
  CipherContext context(EVP_CIPHER_CTX_new());
  // No IV length is set because 12 bytes is the GCM default.
  if (!key.ok || !context ||
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), iv) != 1 ||
      !run_cipher(context.get(), package.data(), package.size(), ciphertext)) {
    return failed();
  }
  int final_length = 0;
  // The tag exists only after the final call, though its place lies ahead of the ciphertext. GCM
  // holds back no partial block, so the final call adds no bytes.
  if (EVP_EncryptFinal_ex(context.get(), ciphertext + package.size(), &final_length) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kEnvelopeTagLength), tag) != 1) {
    return failed();
  }
  return out;
}

std::optional<Bytes> unseal_envelope(const Bytes& envelope, std::string_view password) {
  // Past this check the header length has a value and the whole sealed part lies inside the bytes,
  // which the pointers below rely on.
  if (is_cut_short_envelope(envelope)) return std::nullopt;
  const std::uint8_t* salt = envelope.data() + *envelope_header_length(envelope);
  const std::uint8_t* iv = salt + kEnvelopeSaltLength;
  const std::uint8_t* tag = iv + kEnvelopeIvLength;
  const std::uint8_t* ciphertext = tag + kEnvelopeTagLength;
  const std::size_t size = static_cast<std::size_t>(envelope.data() + envelope.size() - ciphertext);
  DerivedKey key;
  derive_key(key, password, salt);
  CipherContext context(EVP_CIPHER_CTX_new());
  Bytes package(size);
  // A copy, because the control call takes a pointer to non-const data.
  std::array<std::uint8_t, kEnvelopeTagLength> expected{};
  std::memcpy(expected.data(), tag, expected.size());
  if (!key.ok || !context ||
      EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes.data(), iv) != 1 ||
      !run_cipher(context.get(), ciphertext, size, package.data()) ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(expected.size()), expected.data()) != 1) {
    return std::nullopt;
  }
  int final_length = 0;
  // The tag is compared only here, so the decrypted bytes must not leave the function before this
  // succeeds.
  if (EVP_DecryptFinal_ex(context.get(), package.data() + size, &final_length) != 1) return std::nullopt;
  return package;
}

void wipe_secret(std::string& secret) {
  // Must come before clear(), which only resets the length and leaves the bytes in the buffer.
  if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}

}  // namespace tarnvale
