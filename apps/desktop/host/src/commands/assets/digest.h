// MD5 (asset keys) and SHA-256 (converter check) as lower-case hexadecimal text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tarnvale {

std::string md5_hex(const std::uint8_t* data, std::size_t size);

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void update(const std::uint8_t* data, std::size_t size);
  std::string hex();  // ends the digest

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// Lower-case hexadecimal, two digits per byte, high digit first.
std::string hex_text(const std::uint8_t* data, std::size_t size);

}  // namespace tarnvale
