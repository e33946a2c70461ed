#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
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

// What the reads of one drawing's extended data keep from call to call: the room that gathers a
// block's records, and the text records read so far. Records are never changed once read, and a
// drawing often repeats one text in the extended data of thousands of objects, so equal texts
// share one record.
class ExtendedDataReading {
public:
    ExtendedDataRecords Scratch;

    // The record of that text: one read before when there is one.
    std::shared_ptr<XData::ExtendedDataRecord> Text(std::string text);

private:
    using TextRecord = std::shared_ptr<XData::ExtendedDataString>;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
        std::size_t operator()(const TextRecord& record) const { return (*this)(record->Value); }
    };
    struct TextEqual {
        using is_transparent = void;
        static std::string_view text(std::string_view value) { return value; }
        static std::string_view text(const TextRecord& record) { return record->Value; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return text(a) == text(b);
        }
    };
    // Enough for the texts a drawing repeats; past it, new texts are no longer remembered, so that
    // a drawing of all different texts costs no more than their records.
    static constexpr std::size_t MostTexts = 4096;
    std::unordered_set<TextRecord, TextHash, TextEqual> texts_;
};

// The same through a library reader, without a virtual call per value.
ExtendedDataBlocks ReadExtendedData(DwgStreamReaders::DwgStreamReaderBase& mainReader, ExtendedDataReading& reading,
                                    const std::function<void(const std::string&)>& warn);

// The records of one block, up to the byte position `end` of the main stream.
ExtendedDataRecords ReadExtendedDataRecords(IDwgStreamReader& mainReader, std::int64_t end,
                                            const std::function<void(const std::string&)>& warn);

}  // namespace Draftel::IO::DWG
