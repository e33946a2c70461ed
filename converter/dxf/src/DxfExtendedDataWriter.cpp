#include <typeinfo>
#include <unordered_map>

#include "draftel/Exceptions.h"
#include "draftel/Tables/AppId.h"
#include "draftel/Tables/Layer.h"
#include "draftel/XData/ExtendedDataRecord.h"
#include "draftel/dxf/DxfSectionWriterBase.h"
#include "draftel/dxf/DxfTableEntryNames.h"

namespace Draftel::IO::DXF {

using namespace Draftel::XData;

namespace {

std::string recordKindName(const ExtendedDataRecord& record) {
    // The kinds are not declared classes; the record's code names the kind it stands for.
    return "Draftel.XData.ExtendedDataRecord (code " + std::to_string(static_cast<int>(record.Code())) + ")";
}

// How a record is written, by the kind of record it is.
enum class RecordKind { Text, Control, Layer, Handle, Chunk, Point, Number, Integer16, Integer32, Unsupported };

RecordKind classify(const ExtendedDataRecord& record) {
    if (dynamic_cast<const ExtendedDataString*>(&record)) return RecordKind::Text;
    if (dynamic_cast<const ExtendedDataControlString*>(&record)) return RecordKind::Control;
    if (dynamic_cast<const ExtendedDataLayer*>(&record)) return RecordKind::Layer;
    if (dynamic_cast<const ExtendedDataHandle*>(&record)) return RecordKind::Handle;
    if (dynamic_cast<const ExtendedDataBinaryChunk*>(&record)) return RecordKind::Chunk;
    if (dynamic_cast<const ExtendedDataPoint*>(&record)) return RecordKind::Point;
    if (dynamic_cast<const ExtendedDataNumber*>(&record)) return RecordKind::Number;
    if (dynamic_cast<const ExtendedDataInteger16*>(&record)) return RecordKind::Integer16;
    if (dynamic_cast<const ExtendedDataInteger32*>(&record)) return RecordKind::Integer32;
    return RecordKind::Unsupported;
}

// The kind is fixed by the record's most-derived type: each type is classified once, by the casts
// above, instead of a chain of casts for every record written.
RecordKind kindOf(const ExtendedDataRecord& record) {
    thread_local std::unordered_map<const std::type_info*, RecordKind> kinds;
    const auto [known, added] = kinds.try_emplace(&typeid(record), RecordKind::Unsupported);
    if (added) known->second = classify(record);
    return known->second;
}

}  // namespace

void DxfSectionWriterBase::writeExtendedData(const ExtendedDataDictionary& data) {
    if (!Configuration.WriteXData) return;
    // Writing changes no extended data, so the entries are visited in place.
    data.ForEach([this](const ExtendedDataDictionary::AppIdPtr& appId, const ExtendedData& extended) {
        // Extended data may only name an application that TABLES registers.
        const std::string name = appId->Name();
        if (!IsWritableTableEntryName(name, Version())) return;
        _writer.Write(1001, name);
        for (const auto& pointer : extended.Records) {
            const ExtendedDataRecord& record = *pointer;
            const int code = static_cast<int>(record.Code());
            switch (kindOf(record)) {
                case RecordKind::Text:
                    _writer.Write(code, static_cast<const ExtendedDataString&>(record).Value);
                    break;
                case RecordKind::Control:
                    _writer.Write(code, static_cast<const ExtendedDataControlString&>(record).IsClosing() ? "}" : "{");
                    break;
                case RecordKind::Layer: {
                    // A layer reference keeps its own code and is written as the layer's name, the form
                    // readers expect under 1003; one that names no layer of the drawing falls back to "0".
                    const auto found = _document.GetCadObject<Tables::Layer>(static_cast<const ExtendedDataLayer&>(record).Value);
                    _writer.Write(code, found ? found->Name() : std::string(Tables::Layer::DefaultName));
                    break;
                }
                case RecordKind::Handle: {
                    const std::uint64_t handle = static_cast<const ExtendedDataHandle&>(record).Value;
                    const bool resolves = _document.GetCadObject(handle) != nullptr;
                    _writer.Write(1005, resolves ? handle : std::uint64_t{0});
                    break;
                }
                case RecordKind::Chunk:
                    _writer.Write(code, static_cast<const ExtendedDataBinaryChunk&>(record).Value);
                    break;
                case RecordKind::Point:
                    _writer.Write(code, static_cast<const ExtendedDataPoint&>(record).Value);
                    break;
                case RecordKind::Number:
                    _writer.Write(code, static_cast<const ExtendedDataNumber&>(record).Value);
                    break;
                case RecordKind::Integer16:
                    _writer.Write(code, static_cast<const ExtendedDataInteger16&>(record).Value);
                    break;
                case RecordKind::Integer32:
                    _writer.Write(code, static_cast<const ExtendedDataInteger32&>(record).Value);
                    break;
                case RecordKind::Unsupported:
                    throw NotSupportedException("ExtendedDataRecord of type " + recordKindName(record) + " not supported.");
            }
        }
    });
}

}  // namespace Draftel::IO::DXF
