#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "draftel/ACadVersion.h"
#include "draftel/io/HugeMemoryStream.h"
#include "draftel/dwg/readers/DwgExtendedDataReader.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO::DWG {

// The framing of one object record and its common data: where the record lies, its object type,
// where its main data and its handle data begin, its own handle and its extended data.
struct DwgObjectFrame {
    std::int64_t Offset = 0;          // byte offset of the record in the object stream
    std::int32_t Size = 0;            // byte size of the record's data, as stored
    std::int64_t DataEnd = 0;         // byte offset one past the record's data
    std::int16_t ObjectType = -1;     // -1 for a record of size 0
    std::int64_t MainStart = 0;       // bit position of the object type
    // Bit position where the handle data begins; known at framing time from AC1015 on (before, it is
    // stored after the extended data and, for entities, the graphics). AC1015 to AC1021 store it as
    // a bit count after the object type, AC1024 and later as the handle data's size in bits after
    // the record size.
    std::optional<std::int64_t> HandleStreamStart;
    std::uint64_t Handle = 0;
    ExtendedDataBlocks ExtendedData;
};

// Frames the record at `offset` of the object stream (the whole file before AC1018, the objects
// section after) and reads its common data. Offsets and sizes from the file are checked before use:
// a record that does not lie inside the stream, or whose handle data would begin outside it, is
// refused with DwgException.
DwgObjectFrame ReadDwgObjectFrame(ACadVersion version, const HugeMemoryStream& objects, std::int64_t offset,
                                  const Vexutil::Text::EncodingPtr& encoding,
                                  const std::function<void(const std::string&)>& warn);

}  // namespace Draftel::IO::DWG
