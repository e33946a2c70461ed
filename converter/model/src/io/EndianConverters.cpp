/*
 * Turns numbers into bytes and back in either byte order. DefaultEndianConverter copies memory as
 * the host holds it, and InverseConverter does the same with the bytes turned round. The little-
 * and big-endian converters each pick one of these as their inner converter, a choice that holds
 * because the build accepts little-endian hosts only. The converters used as inner are shared
 * constant objects.
 */
#include "draftel/io/EndianConverters.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "draftel/Exceptions.h"

// Without this, a big-endian host would compile and swap the meaning of both named converters.
static_assert(std::endian::native == std::endian::little, "the converter runs on little-endian hosts only");

namespace Vexutil::Converters {

namespace {
// Copies a value out of the buffer in host order after checking that it fits completely.
template <typename T>
T readHost(Bytes bytes, std::size_t offset) {
    // The offset is tested first so that the subtraction cannot wrap below zero, and no sum is
    // formed that a huge offset could overflow. With 4 bytes and offset 2, two bytes remain, which
    // is enough for an Int16 but throws for an Int32.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) {
        throw Draftel::ArgumentOutOfRangeException("startIndex", "Not enough bytes for the value at this offset.",
                                                   std::to_string(offset));
    }
    T value;
    // memcpy works at any offset; reading through a cast pointer would require the address to be
    // aligned for T.
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// The result has exactly sizeof(T) bytes, lowest byte first on the hosts allowed here: the Int32
// value 1 gives 01 00 00 00.
template <typename T>
std::vector<std::uint8_t> hostBytes(T value) {
    std::vector<std::uint8_t> out(sizeof(T));
    std::memcpy(out.data(), &value, sizeof(T));
    return out;
}
}  // namespace

std::vector<std::uint8_t> DefaultEndianConverter::GetBytes(std::int32_t value) const { return hostBytes(value); }
std::vector<std::uint8_t> DefaultEndianConverter::GetBytes(std::uint32_t value) const { return hostBytes(value); }
std::vector<std::uint8_t> DefaultEndianConverter::GetBytes(double value) const { return hostBytes(value); }
std::int16_t DefaultEndianConverter::ToInt16(Bytes b, std::size_t o) const { return readHost<std::int16_t>(b, o); }
std::uint16_t DefaultEndianConverter::ToUInt16(Bytes b, std::size_t o) const { return readHost<std::uint16_t>(b, o); }
std::int32_t DefaultEndianConverter::ToInt32(Bytes b, std::size_t o) const { return readHost<std::int32_t>(b, o); }
std::uint32_t DefaultEndianConverter::ToUInt32(Bytes b, std::size_t o) const { return readHost<std::uint32_t>(b, o); }
std::int64_t DefaultEndianConverter::ToInt64(Bytes b, std::size_t o) const { return readHost<std::int64_t>(b, o); }
std::uint64_t DefaultEndianConverter::ToUInt64(Bytes b, std::size_t o) const { return readHost<std::uint64_t>(b, o); }
double DefaultEndianConverter::ToDouble(Bytes b, std::size_t o) const { return readHost<double>(b, o); }

// Turns round a copy of the whole buffer, not just one value, and leaves the caller's bytes alone.
// The offsets of the reading methods below count in that copy, so offset 0 reads the value stored
// in the last bytes of the buffer.
std::vector<std::uint8_t> InverseConverter::reversed(Bytes bytes) {
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    std::reverse(out.begin(), out.end());
    return out;
}

namespace {
// Writes the highest byte first: the Int32 value 1 becomes 00 00 00 01.
template <typename T>
std::vector<std::uint8_t> reversedHostBytes(T value) {
    auto out = hostBytes(value);
    std::reverse(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<std::uint8_t> InverseConverter::GetBytes(std::int32_t value) const { return reversedHostBytes(value); }
std::vector<std::uint8_t> InverseConverter::GetBytes(std::uint32_t value) const { return reversedHostBytes(value); }
std::vector<std::uint8_t> InverseConverter::GetBytes(double value) const { return reversedHostBytes(value); }
// The bytes 01 02 become 02 01 in the copy, which the host reads as 0x0102. The temporary copy
// lives until readHost has returned. The range check runs on the copy, which has the same size as
// the input.
std::int16_t InverseConverter::ToInt16(Bytes b, std::size_t o) const { return readHost<std::int16_t>(reversed(b), o); }
std::uint16_t InverseConverter::ToUInt16(Bytes b, std::size_t o) const { return readHost<std::uint16_t>(reversed(b), o); }
std::int32_t InverseConverter::ToInt32(Bytes b, std::size_t o) const { return readHost<std::int32_t>(reversed(b), o); }
std::uint32_t InverseConverter::ToUInt32(Bytes b, std::size_t o) const { return readHost<std::uint32_t>(reversed(b), o); }
std::int64_t InverseConverter::ToInt64(Bytes b, std::size_t o) const { return readHost<std::int64_t>(reversed(b), o); }
std::uint64_t InverseConverter::ToUInt64(Bytes b, std::size_t o) const { return readHost<std::uint64_t>(reversed(b), o); }
double InverseConverter::ToDouble(Bytes b, std::size_t o) const { return readHost<double>(reversed(b), o); }

// Host order is already little-endian, so no swapping is needed.
const IEndianConverter& LittleEndianConverter::inner() {
    static const DefaultEndianConverter converter;
    return converter;
}

const LittleEndianConverter& LittleEndianConverter::Instance() {
    static const LittleEndianConverter instance;
    return instance;
}

// The counterpart for big-endian data, where each value has to be turned round on this host.
const IEndianConverter& BigEndianConverter::inner() {
    static const InverseConverter converter;
    return converter;
}

const BigEndianConverter& BigEndianConverter::Instance() {
    static const BigEndianConverter instance;
    return instance;
}

}  // namespace Vexutil::Converters
