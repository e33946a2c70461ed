#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "draftel/XData/ExtendedDataRecord.h"
#include "draftel/io/dwg/streams/IDwgStreamReader.h"

namespace Draftel::IO::DWG {
namespace DwgStreamReaders {
class DwgStreamReaderBase;
}

using ExtendedDataRecords = std::vector<std::shared_ptr<XData::ExtendedDataRecord>>;

// The extended data of one object record, by application handle in the order of the blocks.
using ExtendedDataBlocks = std::vector<std::pair<std::uint64_t, ExtendedDataRecords>>;

// Reads every extended-data block of the current record from its main stream. A block whose size runs
// past the stream, and a second block of the same application, are refused with DwgException; an
// unknown record code skips the rest of its block with the Warning "Unknown code for extended data: "
// + (code + 1000).
ExtendedDataBlocks ReadExtendedData(IDwgStreamReader& mainReader,
                                    const std::function<void(const std::string&)>& warn);

// The same through a library reader, without a virtual call per value; `scratch` gathers each
// block's records (its room is kept for the next call).
ExtendedDataBlocks ReadExtendedData(DwgStreamReaders::DwgStreamReaderBase& mainReader, ExtendedDataRecords& scratch,
                                    const std::function<void(const std::string&)>& warn);

// The records of one block, up to the byte position `end` of the main stream.
ExtendedDataRecords ReadExtendedDataRecords(IDwgStreamReader& mainReader, std::int64_t end,
                                            const std::function<void(const std::string&)>& warn);

}  // namespace Draftel::IO::DWG
