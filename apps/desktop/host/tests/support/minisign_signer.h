// Makes minisign key pairs and signatures with libsodium, so that the tests can sign packages the way
// the release process does, with keys of their own.
#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/base64.h"
#include "core/command.h"

namespace tarnvale::testing {

class MinisignSigner {
 public:
  explicit MinisignSigner(std::uint64_t key_id = 0x1122334455667788ULL) {
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(public_key_.data(), secret_key_.data());
    for (int i = 0; i < 8; ++i) key_id_[i] = static_cast<std::uint8_t>(key_id >> (8 * i));
  }

  // The key line alone (56 characters).
  std::string key_line() const {
    Bytes blob{'E', 'd'};
    blob.insert(blob.end(), key_id_.begin(), key_id_.end());
    blob.insert(blob.end(), public_key_.begin(), public_key_.end());
    return base64_encode(blob);
  }
  // The text of a public-key file.
  std::string key_file() const { return "untrusted comment: minisign public key " + key_id_hex() + "\n" + key_line() + "\n"; }
  // The key file in Base64, as the installation setting carries it.
  std::string key_setting() const {
    const std::string text = key_file();
    return base64_encode(Bytes(text.begin(), text.end()));
  }

  // The text of a signature file over `data`; `prehashed` signs its BLAKE2b-512 digest.
  std::string sign(const Bytes& data, bool prehashed = true, const std::string& trusted = "timestamp:1 file:pkg.zip") const {
    std::array<std::uint8_t, crypto_sign_BYTES> signature{};
    if (prehashed) {
      std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
      crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
      crypto_sign_detached(signature.data(), nullptr, digest.data(), digest.size(), secret_key_.data());
    } else {
      crypto_sign_detached(signature.data(), nullptr, data.data(), data.size(), secret_key_.data());
    }
    Bytes blob{'E', static_cast<std::uint8_t>(prehashed ? 'D' : 'd')};
    blob.insert(blob.end(), key_id_.begin(), key_id_.end());
    blob.insert(blob.end(), signature.begin(), signature.end());
    Bytes covered(signature.begin(), signature.end());
    covered.insert(covered.end(), trusted.begin(), trusted.end());
    std::array<std::uint8_t, crypto_sign_BYTES> global{};
    crypto_sign_detached(global.data(), nullptr, covered.data(), covered.size(), secret_key_.data());
    return "untrusted comment: signature from minisign secret key\n" + base64_encode(blob) + "\ntrusted comment: " +
           trusted + "\n" + base64_encode(Bytes(global.begin(), global.end())) + "\n";
  }

 private:
  std::string key_id_hex() const {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (int i = 7; i >= 0; --i) {
      out.push_back(kHex[key_id_[i] >> 4]);
      out.push_back(kHex[key_id_[i] & 15]);
    }
    return out;
  }

  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> public_key_{};
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret_key_{};
  std::array<std::uint8_t, 8> key_id_{};
};

}  // namespace tarnvale::testing
