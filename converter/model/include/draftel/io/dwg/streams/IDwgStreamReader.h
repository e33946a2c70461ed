#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "draftel/Color.h"
#include "draftel/DateTime.h"
#include "draftel/Transparency.h"
#include "draftel/io/HugeMemoryStream.h"
#include "draftel/io/EndianConverters.h"
#include "draftel/io/TextEncoding.h"
#include "draftel/math/XY.h"
#include "draftel/math/XYZ.h"

namespace Draftel::IO::DWG {

// A duration in 100-nanosecond ticks.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// What every section reader reads a DWG bit stream through: the cursor and every primitive of the
// DWG data-type vocabulary. Bits are read most significant first; raw multi-byte values are
// little-endian and need not be byte-aligned. Every read is bounded by the reader's stream: reading
// past its end throws EndOfStreamException and never touches memory outside it.
class IDwgStreamReader {
public:
    virtual ~IDwgStreamReader() = default;

    // Bits of the current byte already consumed, 0 to 7; 0 means byte-aligned.
    virtual int BitShift() const = 0;
    // The encoding of 8-bit texts (UTF-8 until a section reader sets the drawing's code page).
    virtual const Vexutil::Text::EncodingPtr& Encoding() const = 0;
    virtual void SetEncoding(Vexutil::Text::EncodingPtr encoding) = 0;
    // True once SetPositionByFlag found that the object has no string data.
    virtual bool IsEmpty() const = 0;
    // The byte position of the underlying stream (one past a partly consumed byte).
    virtual std::int64_t Position() const = 0;
    // Moves to a byte and drops any partial byte; a position outside the stream is refused.
    virtual void SetPosition(std::int64_t position) = 0;
    virtual HugeMemoryStream& Stream() = 0;
    // Starts again over `stream` from its current position, as a new reader over it would: nothing
    // read before is kept, and texts use `encoding` (UTF-8 when null).
    virtual void Reset(HugeMemoryStream stream, Vexutil::Text::EncodingPtr encoding) = 0;

    // Skips `offset` bytes keeping the bit offset (for 1 or less, one byte).
    virtual void Advance(int offset) = 0;
    // H: a handle reference; relative codes count from `referenceHandle` (0 in the first form).
    virtual std::uint64_t HandleReference() = 0;
    virtual std::uint64_t HandleReference(std::uint64_t referenceHandle) = 0;
    // The bit index of the next unread bit.
    virtual std::int64_t PositionInBits() const = 0;

    virtual Vexmath::XY Read2BitDouble() = 0;                                         // 2BD
    virtual Vexmath::XY Read2BitDoubleWithDefault(const Vexmath::XY& defaultValue) = 0;  // 2DD
    virtual std::uint8_t Read2Bits() = 0;                                             // BB
    virtual Vexmath::XY Read2RawDouble() = 0;                                         // 2RD
    virtual Vexmath::XYZ Read3BitDouble() = 0;                                        // 3BD
    virtual Vexmath::XYZ Read3BitDoubleWithDefault(const Vexmath::XYZ& defaultValue) = 0;  // 3DD
    virtual Vexmath::XYZ Read3RawDouble() = 0;                                        // 3RD
    virtual DateTime Read8BitJulianDate() = 0;                                        // 2 x RL
    virtual bool ReadBit() = 0;                                                       // B
    virtual std::int16_t ReadBitAsShort() = 0;                                        // B as 0/1
    virtual double ReadBitDouble() = 0;                                               // BD
    virtual double ReadBitDoubleWithDefault(double defaultValue) = 0;                 // DD
    virtual Vexmath::XYZ ReadBitExtrusion() = 0;                                      // BE
    virtual std::int32_t ReadBitLong() = 0;                                           // BL
    virtual std::uint64_t ReadBitLongLong() = 0;                                      // BLL
    virtual std::int16_t ReadBitShort() = 0;                                          // BS
    virtual bool ReadBitShortAsBool() = 0;                                            // BS != 0
    virtual double ReadBitThickness() = 0;                                            // BT
    virtual std::uint8_t ReadByte() = 0;                                              // RC
    virtual std::vector<std::uint8_t> ReadBytes(std::int64_t length) = 0;            // n x RC
    // CMC; `useTextStream` only matters to the merged reader.
    virtual Color ReadCmColor(bool useTextStream = false) = 0;
    virtual Color ReadColorByIndex() = 0;                                             // BS index
    virtual DateTime ReadDateTime() = 0;                                              // 2 x BL
    virtual double ReadDouble() = 0;                                                  // RD
    // ENC: the colour, and through the outputs its transparency and whether a book colour follows.
    virtual Color ReadEnColor(Transparency& transparency, bool& isBookColor) = 0;
    virtual std::int32_t ReadInt() = 0;                                               // RL, signed
    virtual std::uint64_t ReadModularChar() = 0;                                      // MC
    virtual std::int32_t ReadModularShort() = 0;                                      // MS
    virtual std::int16_t ReadObjectType() = 0;                                        // OT
    virtual std::uint8_t ReadRawChar() = 0;                                           // RC
    virtual std::int64_t ReadRawLong() = 0;                                           // RL, widened
    virtual std::uint64_t ReadRawULong() = 0;                                         // RLL
    virtual std::vector<std::uint8_t> ReadSentinel() = 0;                            // 16 x RC
    virtual std::int16_t ReadShort() = 0;                                             // RS
    // RS in the converter's byte order (the handle map stores its sizes most significant byte first).
    virtual std::int16_t ReadShort(const Vexutil::Converters::IEndianConverter& converter) = 0;
    virtual std::int64_t ReadSignedModularChar() = 0;                                 // signed MC
    virtual std::string ReadTextUnicode() = 0;                                        // TU
    virtual TimeSpan ReadTimeSpan() = 0;                                              // 2 x BL
    virtual std::uint32_t ReadUInt() = 0;                                             // RL, unsigned
    virtual std::string ReadVariableText() = 0;                                       // T / TV
    // Drops the rest of the current byte and returns the next two bytes, little-endian (a CRC).
    virtual std::uint16_t ResetShift() = 0;
    // Finds the string data of an R2007+ object whose data ends at bit `lastDataBit`; returns the
    // bit position the reader now stands at.
    virtual std::int64_t SetPositionByFlag(std::int64_t lastDataBit) = 0;
    // Moves to a bit; a position outside the stream is refused.
    virtual void SetPositionInBits(std::int64_t position) = 0;
};

}  // namespace Draftel::IO::DWG
