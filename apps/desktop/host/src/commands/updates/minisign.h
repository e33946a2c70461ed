// Ed25519 signatures in the minisign format: the public key and the signature file are small texts of
// Base64 lines; a signature covers the signed file (or its BLAKE2b-512 digest) and, through a second
// signature, its trusted comment.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

// Accepts the key line alone (56 Base64 characters), the text of a public-key file, or that text in
// Base64 (how installation settings carry it). The failure is a Chinese cause, without a subject.
Outcome<MinisignPublicKey> parse_minisign_public_key(std::string_view text);

// Checks `signature` (the text of a signature file, or that text in Base64) over `data` with `key`.
// The failure is a Chinese cause, without a subject.
Status verify_minisign(const MinisignPublicKey& key, std::string_view signature, const Bytes& data);

}  // namespace tarnvale
