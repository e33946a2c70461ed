#pragma once

// Helpers shared by the bit-stream reader tests: inputs are built with the bit writer, at any bit
// offset, and read back with the reader of a chosen version.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "draftel/ACadVersion.h"
#include "draftel/io/HugeMemoryStream.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"
#include "draftel/io/dwg/streams/DwgStreamWriterBase.h"

namespace BitStreamHarness {

using Bytes = std::vector<std::uint8_t>;
using Draftel::ACadVersion;
using Draftel::IO::DWG::IDwgStreamReader;
using Draftel::IO::DWG::IDwgStreamWriter;
using Writes = std::function<void(IDwgStreamWriter&)>;
using Reads = std::function<void(IDwgStreamReader&)>;

// Raw little-endian values at the writer's bit position.
inline void rs(IDwgStreamWriter& w, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    w.WriteByte(static_cast<std::uint8_t>(u));
    w.WriteByte(static_cast<std::uint8_t>(u >> 8));
}
inline void rl(IDwgStreamWriter& w, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int s = 0; s < 32; s += 8) w.WriteByte(static_cast<std::uint8_t>(u >> s));
}
inline void rd(IDwgStreamWriter& w, double v) { w.WriteBytes(std::bit_cast<std::array<std::uint8_t, 8>>(v)); }
inline void bytes(IDwgStreamWriter& w, const Bytes& b) { w.WriteBytes(b); }

// The bits written for one value, placed after `offset` prefix bits (1, 0, 1, ...) and followed by
// the byte 0xA5, then padded to a whole byte.
struct Placed {
    Bytes data;
    std::int64_t valueStart = 0;  // bit index where the value begins
    std::int64_t valueEnd = 0;    // bit index just after it
};

inline Placed place(int offset, const Writes& write) {
    Placed placed;
    Draftel::IO::DWG::DwgStreamWriterBase writer(placed.data, nullptr);
    for (int k = 0; k < offset; ++k) writer.WriteBit(k % 2 == 0);
    placed.valueStart = static_cast<std::int64_t>(placed.data.size()) * 8 + writer.BitShift();
    write(writer);
    placed.valueEnd = static_cast<std::int64_t>(placed.data.size()) * 8 + writer.BitShift();
    writer.WriteByte(0xA5);
    writer.WriteSpearShift();
    return placed;
}

inline std::unique_ptr<IDwgStreamReader> readerOver(ACadVersion version, Bytes data) {
    return Draftel::IO::DWG::DwgStreamReaders::DwgStreamReaderBase::GetStreamHandler(
        version, Draftel::IO::HugeMemoryStream(std::move(data)));
}

// One value of a primitive: how to write it and what reading it must give. With `consumesAll`,
// the read must end exactly where the writing ended (the trailing 0xA5 is read back to prove it).
struct PrimitiveCase {
    std::string name;
    Writes write;
    Reads read;
    ACadVersion version = ACadVersion::AC1012;
    bool consumesAll = true;
    friend void PrintTo(const PrimitiveCase& c, std::ostream* out) { *out << c.name; }
};

// Expects `action` to throw exactly an E (or a subclass) whose message is `message`.
template <typename E>
void expectFailure(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "expected a failure: " << message;
    } catch (const E& e) {
        EXPECT_EQ(std::string(e.what()), message);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "wrong failure kind: " << e.what();
    }
}

// Each case runs at bit offsets 0 to 7 within its test.
class PrimitiveAtEveryOffset : public ::testing::TestWithParam<PrimitiveCase> {};

inline std::string caseName(const ::testing::TestParamInfo<PrimitiveCase>& info) { return info.param.name; }

}  // namespace BitStreamHarness

#define BIT_CASES(suite, table) \
    INSTANTIATE_TEST_SUITE_P(suite, PrimitiveAtEveryOffset, ::testing::ValuesIn(table()), caseName)
