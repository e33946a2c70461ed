/*
 * Turns integers and doubles into bytes and back in a chosen byte order. Callers work against one
 * abstract interface, and two implementations do the conversion, one in the host's order and one
 * reversed. A forwarding base holds a reference to one of these converters, and the little-endian
 * and big-endian classes each select theirs through a static function when they are constructed.
 * The conversions are const and return their results by value, while the input is a borrowed span
 * that has to stay alive only for the call.
 */
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Vexutil::Converters {

using Bytes = std::span<const std::uint8_t>;

// Byte-order conversion of two's-complement and IEEE-754 values.
// A conversion reads sizeof(value) bytes at the offset; too few bytes is an out-of-range error.
class IEndianConverter {
public:
    virtual ~IEndianConverter() = default;

    // The overload picks the width: both integer forms give four bytes and double gives eight. A
    // 16-bit argument is promoted to int32_t and so also yields four bytes; a 64-bit integer does
    // not compile, because the call is ambiguous.
    virtual std::vector<std::uint8_t> GetBytes(std::int32_t value) const = 0;
    virtual std::vector<std::uint8_t> GetBytes(std::uint32_t value) const = 0;
    virtual std::vector<std::uint8_t> GetBytes(double value) const = 0;

    // Default arguments are bound by the static type of the caller's expression, not by the
    // override that runs, so every override must repeat the same default of 0.
    virtual std::int16_t ToInt16(Bytes bytes, std::size_t offset = 0) const = 0;
    virtual std::uint16_t ToUInt16(Bytes bytes, std::size_t offset = 0) const = 0;
    virtual std::int32_t ToInt32(Bytes bytes, std::size_t offset = 0) const = 0;
    virtual std::uint32_t ToUInt32(Bytes bytes, std::size_t offset = 0) const = 0;
    virtual std::int64_t ToInt64(Bytes bytes, std::size_t offset = 0) const = 0;
    virtual std::uint64_t ToUInt64(Bytes bytes, std::size_t offset = 0) const = 0;
    virtual double ToDouble(Bytes bytes, std::size_t offset = 0) const = 0;
};

// The host's byte order; the converter runs on little-endian hosts only.
class DefaultEndianConverter : public IEndianConverter {
public:
    // 258 (0x00000102) becomes 02 01 00 00.
    std::vector<std::uint8_t> GetBytes(std::int32_t value) const override;
    std::vector<std::uint8_t> GetBytes(std::uint32_t value) const override;
    std::vector<std::uint8_t> GetBytes(double value) const override;
    std::int16_t ToInt16(Bytes bytes, std::size_t offset = 0) const override;
    std::uint16_t ToUInt16(Bytes bytes, std::size_t offset = 0) const override;
    std::int32_t ToInt32(Bytes bytes, std::size_t offset = 0) const override;
    std::uint32_t ToUInt32(Bytes bytes, std::size_t offset = 0) const override;
    std::int64_t ToInt64(Bytes bytes, std::size_t offset = 0) const override;
    std::uint64_t ToUInt64(Bytes bytes, std::size_t offset = 0) const override;
    double ToDouble(Bytes bytes, std::size_t offset = 0) const override;
};

// The reverse of the host's order. A conversion reverses the whole given array and then reads at the
// offset, so with an offset the bytes read are those at length-offset-size .. length-offset-1, reversed.
class InverseConverter : public IEndianConverter {
public:
    // 258 (0x00000102) becomes 00 00 01 02.
    std::vector<std::uint8_t> GetBytes(std::int32_t value) const override;
    std::vector<std::uint8_t> GetBytes(std::uint32_t value) const override;
    std::vector<std::uint8_t> GetBytes(double value) const override;
    // With the bytes 00 00 01 02 and offset 0, the reversed array is 02 01 00 00 and the result is
    // 0x0102 = 258, taken from the end of the input. To read a field at the front, pass a span of
    // exactly that field, as StreamIO's typed reads do.
    std::int16_t ToInt16(Bytes bytes, std::size_t offset = 0) const override;
    std::uint16_t ToUInt16(Bytes bytes, std::size_t offset = 0) const override;
    std::int32_t ToInt32(Bytes bytes, std::size_t offset = 0) const override;
    std::uint32_t ToUInt32(Bytes bytes, std::size_t offset = 0) const override;
    std::int64_t ToInt64(Bytes bytes, std::size_t offset = 0) const override;
    std::uint64_t ToUInt64(Bytes bytes, std::size_t offset = 0) const override;
    double ToDouble(Bytes bytes, std::size_t offset = 0) const override;

private:
    static std::vector<std::uint8_t> reversed(Bytes bytes);
};

// Passes every operation to an inner converter fixed at construction.
class EndianConverter : public IEndianConverter {
public:
    std::vector<std::uint8_t> GetBytes(std::int32_t value) const override { return inner_.GetBytes(value); }
    std::vector<std::uint8_t> GetBytes(std::uint32_t value) const override { return inner_.GetBytes(value); }
    std::vector<std::uint8_t> GetBytes(double value) const override { return inner_.GetBytes(value); }
    std::int16_t ToInt16(Bytes b, std::size_t o = 0) const override { return inner_.ToInt16(b, o); }
    std::uint16_t ToUInt16(Bytes b, std::size_t o = 0) const override { return inner_.ToUInt16(b, o); }
    std::int32_t ToInt32(Bytes b, std::size_t o = 0) const override { return inner_.ToInt32(b, o); }
    std::uint32_t ToUInt32(Bytes b, std::size_t o = 0) const override { return inner_.ToUInt32(b, o); }
    std::int64_t ToInt64(Bytes b, std::size_t o = 0) const override { return inner_.ToInt64(b, o); }
    std::uint64_t ToUInt64(Bytes b, std::size_t o = 0) const override { return inner_.ToUInt64(b, o); }
    double ToDouble(Bytes b, std::size_t o = 0) const override { return inner_.ToDouble(b, o); }

protected:
    // Keeps a reference and makes no copy, so the inner converter must outlive this object and
    // every copy of it.
    explicit EndianConverter(const IEndianConverter& inner) : inner_(inner) {}

private:
    // As a reference it cannot be rebound, which also rules out assigning one converter to
    // another.
    const IEndianConverter& inner_;
};

class LittleEndianConverter : public EndianConverter {
public:
    // The argument is evaluated before the base exists, so inner() has to be static. The
    // constructor stays public and without parameters because StreamIO's templated reads and
    // writes create a temporary converter for each value.
    LittleEndianConverter() : EndianConverter(inner()) {}
    static const LittleEndianConverter& Instance();

private:
    // The returned object must live longer than any converter built on it, so it cannot be a local
    // of the function.
    static const IEndianConverter& inner();
};

class BigEndianConverter : public EndianConverter {
public:
    BigEndianConverter() : EndianConverter(inner()) {}
    static const BigEndianConverter& Instance();

private:
    static const IEndianConverter& inner();
};

}  // namespace Vexutil::Converters
