/*
 * Wraps OpenSSL's digests, in one call for MD5 and piece by piece for SHA-256, and turns the raw
 * bytes into hexadecimal text. A failing OpenSSL call throws std::runtime_error.
 */
#include "commands/assets/digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace tarnvale {

// Named (not file-local): the context type below holds it, and that type has external linkage.
struct EvpMdContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::string hex_text(const std::uint8_t* data, std::size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // The high four bits go first: 0x3c gives '3', then 'c'.
    out.push_back(digits[data[i] >> 4]);
    out.push_back(digits[data[i] & 15]);
  }
  return out;
}

std::string md5_hex(const std::uint8_t* data, std::size_t size) {
  // Sized for OpenSSL's largest digest; length then says how much was filled, 16 bytes for MD5 and
  // so 32 digits.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 failed");
  return hex_text(digest, length);
}

struct Sha256::Context {
  std::unique_ptr<EVP_MD_CTX, EvpMdContextFree> md{EVP_MD_CTX_new()};
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  if (!context_->md || EVP_DigestInit_ex(context_->md.get(), EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
}

// Defined here because unique_ptr needs the complete Context to delete it, and the header only
// declares that type.
Sha256::~Sha256() = default;

void Sha256::update(const std::uint8_t* data, std::size_t size) {
  if (EVP_DigestUpdate(context_->md.get(), data, size) != 1) throw std::runtime_error("SHA-256 failed");
}

// Nothing starts the context again after this, so one object serves for one digest.
std::string Sha256::hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->md.get(), digest, &length) != 1) throw std::runtime_error("SHA-256 failed");
  return hex_text(digest, length);
}

}  // namespace tarnvale
