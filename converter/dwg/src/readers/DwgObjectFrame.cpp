/*
 * Reads the opening part of one object record: its size, type, handle data position, own handle
 * and extended data. It works on a clone of the object data, and an offset, size or handle
 * position outside the permitted bounds throws DwgException. The handle data is located back from
 * the record's end from AC1024 on, and forward from its start from AC1015 until then.
 */
#include "draftel/dwg/readers/DwgObjectFrame.h"

#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO::DWG {

using Draftel::Exceptions::DwgException;
using DwgStreamReaders::DwgStreamReaderBase;

DwgObjectFrame ReadDwgObjectFrame(ACadVersion version, const HugeMemoryStream& objects, std::int64_t offset,
                                  const Vexutil::Text::EncodingPtr& encoding,
                                  const std::function<void(const std::string&)>& warn) {
    if (offset < 0 || offset >= objects.Length()) {
        throw DwgException("Object record offset " + std::to_string(offset) + " lies outside the object data");
    }
    auto reader = DwgStreamReaderBase::GetStreamHandler(version, HugeMemoryStream::Clone(objects), encoding);
    reader->SetPosition(offset);

    DwgObjectFrame frame;
    frame.Offset = offset;
    frame.Size = reader->ReadModularShort();
    const bool r2010Plus = static_cast<std::int16_t>(version) >= static_cast<std::int16_t>(ACadVersion::AC1024);
    // From AC1024 on the size is followed by the size of the record's handle data in bits.
    const std::uint64_t handleBits = r2010Plus && frame.Size > 0 ? reader->ReadModularChar() : 0;
    // The size counts from the current position, after the handle size where there is one.
    // Comparing with the remaining length avoids a sum that could overflow.
    if (frame.Size < 0 || frame.Size > objects.Length() - reader->Position()) {
        throw DwgException("Object record at " + std::to_string(offset) + " declares " + std::to_string(frame.Size) +
                           " bytes, more than the object data holds");
    }
    frame.DataEnd = reader->Position() + frame.Size;
    // An empty record returns with only its offset, size and end filled in.
    if (frame.Size == 0) return frame;

    frame.MainStart = reader->PositionInBits();
    if (r2010Plus) {
        if (handleBits > static_cast<std::uint64_t>(frame.Size) * 8) {
            throw DwgException("Object record at " + std::to_string(offset) + " places its handle data outside the record");
        }
        // With MainStart 800, a size of 50 bytes and 96 handle bits, the handles start at 800 +
        // 400 - 96 = 1104.
        frame.HandleStreamStart = frame.MainStart + std::int64_t{frame.Size} * 8 - static_cast<std::int64_t>(handleBits);
    }
    frame.ObjectType = reader->ReadObjectType();
    if (!r2010Plus && static_cast<std::int16_t>(version) >= static_cast<std::int16_t>(ACadVersion::AC1015)) {
        const std::int64_t bits = reader->ReadRawLong();
        const std::int64_t handleStart = frame.MainStart + bits;
        // A start equal to the record's end is accepted: the handle data is then empty.
        if (bits < 0 || handleStart > frame.DataEnd * 8) {
            throw DwgException("Object record at " + std::to_string(offset) + " places its handle data outside the record");
        }
        frame.HandleStreamStart = handleStart;
    }
    frame.Handle = reader->HandleReference();
    frame.ExtendedData = ReadExtendedData(*reader, warn);
    return frame;
}

}  // namespace Draftel::IO::DWG
