// The file envelope around every package the program writes: a header (magic "QUONENC2", "QUONENC3"
// with the file id, "QUONENC4" with the file id and the environment label, each field behind a one-byte
// length), then salt, IV, tag and ciphertext of AES-256-GCM under a PBKDF2-SHA-256 key of the password.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/files/outcome.h"
#include "core/command.h"

namespace tarnvale {

inline constexpr std::size_t kEnvelopeSaltLength = 16;
inline constexpr std::size_t kEnvelopeIvLength = 12;
inline constexpr std::size_t kEnvelopeTagLength = 16;
// Salt, IV and tag: what follows the header of an envelope around an empty package.
inline constexpr std::size_t kEnvelopeSealedOverhead = kEnvelopeSaltLength + kEnvelopeIvLength + kEnvelopeTagLength;
// Longest file id or label kept in a header, in UTF-8 bytes.
inline constexpr std::size_t kEnvelopeFieldLimit = 120;
// The longest header any writer can make: the 8-byte magic, then two fields behind a length byte
// each (255 at most, though this program writes no more than kEnvelopeFieldLimit).
inline constexpr std::size_t kEnvelopeLongestHeader = 8 + 2 * (1 + 255);

// True when the bytes begin with one of the three magics.
bool is_envelope(const Bytes& bytes);

// Length of the header before the salt, or nullopt when the bytes cannot hold it.
std::optional<std::size_t> envelope_header_length(const Bytes& bytes);

// An envelope too short to hold its sealed part: no password can open it.
bool is_cut_short_envelope(const Bytes& bytes);

// The file id (versions 3 and 4) and the label (version 4) as text, invalid UTF-8 replaced; nullopt
// when the header has none or holds an empty one.
std::optional<std::string> envelope_file_id(const Bytes& bytes);
std::optional<std::string> envelope_label(const Bytes& bytes);

// Version 4 with a label, else 3 with a file id, else 2; each field cut to 120 bytes.
Outcome<Bytes> seal_envelope(const Bytes& package, std::string_view password, std::string_view file_id,
                             std::string_view label);

// The package, or nullopt when the password is wrong or the bytes are damaged.
std::optional<Bytes> unseal_envelope(const Bytes& envelope, std::string_view password);

// Overwrites a secret's bytes before its memory is given back.
void wipe_secret(std::string& secret);

}  // namespace tarnvale
