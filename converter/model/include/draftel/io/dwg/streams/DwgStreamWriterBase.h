#pragma once

#include <memory>
#include <vector>

#include "draftel/ACadVersion.h"
#include "draftel/io/dwg/streams/IDwgStreamWriter.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO::DWG {

// The bit writer of every version. Completed bytes are appended to the output vector given at
// construction, which must outlive the writer; bits of an unfinished byte stay pending until
// WriteSpearShift (or enough further bits) completes it.
class DwgStreamWriterBase : public IDwgStreamWriter {
public:
    DwgStreamWriterBase(std::vector<std::uint8_t>& output, Vexutil::Text::EncodingPtr encoding);

    // The writer for a drawing version, appending to `output` with `encoding` as its text encoding.
    // AC1012 to AC1032 have writers; Unknown raises a general Draftel::Exception, any other version
    // NotSupportedException "Dwg version not supported: " followed by the version's name.
    static std::unique_ptr<IDwgStreamWriter> GetStreamWriter(ACadVersion version, std::vector<std::uint8_t>& output,
                                                             Vexutil::Text::EncodingPtr encoding);

    const Vexutil::Text::EncodingPtr& Encoding() const noexcept { return encoding_; }

    int BitShift() const override { return bitShift_; }

    void WriteBit(bool value) override;
    void Write2Bits(std::uint8_t value) override;
    void WriteByte(std::uint8_t value) override;
    void WriteBytes(std::span<const std::uint8_t> bytes) override;
    void WriteBytes(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t length) override;

    void WriteBitShort(std::int16_t value) override;
    void WriteBitLong(std::int32_t value) override;
    void WriteBitDouble(double value) override;
    void Write3BitDouble(const Vexmath::XYZ& value) override;
    void Write2RawDouble(const Vexmath::XY& value) override;
    void WriteBitDoubleWithDefault(double defaultValue, double value) override;
    void Write2BitDoubleWithDefault(const Vexmath::XY& defaultValue, const Vexmath::XY& value) override;

    void WriteSpearShift() override;

private:
    void emit(std::uint8_t value) { output_.push_back(value); }
    void writeRawDouble(double value);

    std::vector<std::uint8_t>& output_;
    Vexutil::Text::EncodingPtr encoding_;
    int bitShift_ = 0;
    std::uint8_t lastByte_ = 0;
};

// One writer class per version step. They write nothing differently yet; they exist so that
// GetStreamWriter hands every version the class of its own step.
class DwgStreamWriterAC12 : public DwgStreamWriterBase {
public:
    using DwgStreamWriterBase::DwgStreamWriterBase;
};

class DwgStreamWriterAC15 : public DwgStreamWriterAC12 {
public:
    using DwgStreamWriterAC12::DwgStreamWriterAC12;
};

class DwgStreamWriterAC18 : public DwgStreamWriterAC15 {
public:
    using DwgStreamWriterAC15::DwgStreamWriterAC15;
};

class DwgStreamWriterAC21 : public DwgStreamWriterAC18 {
public:
    using DwgStreamWriterAC18::DwgStreamWriterAC18;
};

class DwgStreamWriterAC24 : public DwgStreamWriterAC21 {
public:
    using DwgStreamWriterAC21::DwgStreamWriterAC21;
};

}  // namespace Draftel::IO::DWG
