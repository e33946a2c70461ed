/*
 * Converts between UTF-8 and a named encoding through the platform's iconv. TryCreate checks that
 * both directions can be opened, and the constructor then finds out whether ASCII passes
 * unchanged. Where it does, pure ASCII input is copied without iconv; other input runs through one
 * shared loop that replaces what cannot be converted. Each conversion opens its own descriptor, so
 * calls share no conversion state.
 */
#include "draftel/io/IconvEncoding.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

#include "draftel/io/Utf8.h"

namespace Vexutil::Text {

namespace {
// One conversion descriptor for the duration of one call; closed on every path.
class IconvHandle {
public:
    // iconv_open takes the target first and the source second, the reverse of how a conversion is
    // usually spoken of.
    IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid()) iconv_close(handle_);
    }
    // A copy would hold the same descriptor and close it a second time.
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    // iconv_open reports failure as -1 cast to iconv_t, so a test against null would miss it.
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

// Runs iconv over the whole input; onInvalid is called with the input position of a sequence the
// target cannot take (or the source does not define) and returns how many input bytes to skip.
template <typename OnInvalid>
std::string convert(const IconvHandle& handle, const char* input, std::size_t length, OnInvalid onInvalid) {
    std::string out;
    char buffer[1024];
    char* in = const_cast<char*>(input);
    std::size_t inLeft = length;
    while (true) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        // Moves in, inLeft, outPtr and outLeft forward as it works, even when it then reports an
        // error.
        const std::size_t result = iconv(handle.get(), inLeft > 0 ? &in : nullptr, &inLeft, &outPtr, &outLeft);
        // The output made so far is kept before the result is examined, so nothing is lost when
        // the call stopped at a full buffer or a bad sequence.
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1)) {
            if (inLeft == 0) {
                // Flush the shift state of stateful encodings.
                outPtr = buffer;
                outLeft = sizeof buffer;
                // An encoding such as ISO-2022-JP may still be in a shifted state after the last
                // character; this call writes the bytes that lead back to the initial one.
                iconv(handle.get(), nullptr, nullptr, &outPtr, &outLeft);
                out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
                return out;
            }
            continue;
        }
        // The 1024-byte buffer was full and has been emptied above; the next round goes on from
        // the input position already reached.
        if (errno == E2BIG) continue;
        // EILSEQ (undefined) or EINVAL (incomplete at the end).
        const std::size_t consumed = length - inLeft;
        const std::size_t skip = onInvalid(out, consumed, errno == EINVAL);
        // Limits the step to what is left. The callbacks rely on this: for an incomplete sequence
        // they return the full input size to mean the rest.
        const std::size_t step = skip > inLeft ? inLeft : skip;
        in += step;
        inLeft -= step;
        // Returns the descriptor to its initial state without writing anything, so the next
        // sequence is not read in the state of the broken one.
        iconv(handle.get(), nullptr, nullptr, nullptr, nullptr);
        if (inLeft == 0) return out;
    }
}
// Eight bytes at a time: the writer asks this of every 64 KiB it passes on.
bool isAscii(const char* text, std::size_t length) {
    // The top bit of each of the eight bytes. ASCII bytes have it clear, so a single test covers a
    // whole word.
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        if (word & highBits) return false;
    }
    // Takes the bytes that do not fill a word: for a length of 20, two words are tested above and
    // four bytes here.
    for (; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    }
    return true;
}
}  // namespace

// Runs all 128 ASCII characters through both directions. In an EBCDIC page such as IBM037, 'A'
// becomes 0xC1, so the flag ends up false and the shortcuts stay off. The flag has to be false
// while this probe runs, because a set flag would skip the very conversion being tested.
IconvEncoding::IconvEncoding(std::int32_t codePage, std::string iconvName)
    : codePage_(codePage), iconvName_(std::move(iconvName)) {
    std::string everyAscii;
    for (int c = 0; c < 0x80; ++c) everyAscii.push_back(static_cast<char>(c));
    const std::vector<std::uint8_t> encoded = Encode(everyAscii);
    const std::string decoded = Decode(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(everyAscii.data()), everyAscii.size()));
    asciiTransparent_ = decoded == everyAscii && std::string(encoded.begin(), encoded.end()) == everyAscii;
}

// Opens both directions just to see whether they exist; both descriptors are closed on return.
// Null means that the platform lacks one of them.
std::shared_ptr<IconvEncoding> IconvEncoding::TryCreate(std::int32_t codePage, const std::string& iconvName) {
    const IconvHandle decoder("UTF-8", iconvName.c_str());
    const IconvHandle encoder(iconvName.c_str(), "UTF-8");
    if (!decoder.valid() || !encoder.valid()) return nullptr;
    return std::make_shared<IconvEncoding>(codePage, iconvName);
}

// Broken input does not fail: a bad byte becomes one replacement character and decoding goes on at
// the next byte. A sequence cut off at the end becomes a single replacement character and ends the
// text.
std::string IconvEncoding::Decode(std::span<const std::uint8_t> bytes) const {
    const char* raw = reinterpret_cast<const char*>(bytes.data());
    if (asciiTransparent_ && isAscii(raw, bytes.size())) return std::string(raw, bytes.size());
    const IconvHandle handle("UTF-8", iconvName_.c_str());
    if (!handle.valid() || bytes.empty()) return std::string();
    return convert(handle, reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                   [&](std::string& out, std::size_t, bool incomplete) -> std::size_t {
                       Utf8::AppendCodePoint(out, Utf8::ReplacementCharacter);
                       return incomplete ? bytes.size() : 1;
                   });
}

// A character that iconv rejects becomes one '?'. A euro sign takes three UTF-8 bytes, so all
// three are skipped together; going on byte by byte would leave its remaining bytes to be rejected
// again.
std::vector<std::uint8_t> IconvEncoding::Encode(std::string_view text) const {
    if (asciiTransparent_ && isAscii(text.data(), text.size())) return std::vector<std::uint8_t>(text.begin(), text.end());
    const IconvHandle handle(iconvName_.c_str(), "UTF-8");
    if (!handle.valid() || text.empty()) return {};
    const std::string result = convert(handle, text.data(), text.size(),
                                       [&](std::string& out, std::size_t at, bool incomplete) -> std::size_t {
                                           out.push_back('?');
                                           if (incomplete) return text.size();
                                           std::size_t position = at;
                                           // Moves position behind the rejected character, so the
                                           // difference from at is its length in bytes.
                                           Utf8::NextCodePoint(text, position);
                                           return position - at;
                                       });
    return std::vector<std::uint8_t>(result.begin(), result.end());
}

}  // namespace Vexutil::Text
