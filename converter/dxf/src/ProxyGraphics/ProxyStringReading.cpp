/*
 * Reads zero-terminated strings from a proxy graphics body and steps over the padding that fills
 * each one, terminator included, up to a multiple of four bytes.
 */
#include "ProxyCommandDecoding.h"
#include "draftel/io/UnicodeEncodings.h"

namespace Draftel::IO::ProxyGraphics {

std::string ReadPaddedString(ProxyByteCursor& body, const Vexutil::Text::EncodingPtr& encoding) {
    const std::span<const std::uint8_t> bytes = body.ReadTerminated(1);
    const std::int64_t consumed = static_cast<std::int64_t>(bytes.size()) + 1;
    if (consumed % 4 != 0) body.SkipPadding(4 - consumed % 4);
    return encoding->Decode(bytes);
}

std::string ReadPaddedUnicodeString(ProxyByteCursor& body) {
    const std::span<const std::uint8_t> bytes = body.ReadTerminated(2);
    // An even number of two-byte units plus the terminator stops halfway through a group of four:
    // 2 units take 4 + 2 = 6 bytes, so 2 are skipped.
    if ((bytes.size() / 2) % 2 == 0) body.SkipPadding(2);
    static const Vexutil::Text::Utf16Encoding utf16;
    return utf16.Decode(bytes);
}

}  // namespace Draftel::IO::ProxyGraphics
