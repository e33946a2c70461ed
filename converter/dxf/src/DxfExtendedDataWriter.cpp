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

}  // namespace

void DxfSectionWriterBase::writeExtendedData(const ExtendedDataDictionary& data) {
    if (!Configuration.WriteXData) return;
    // Writing changes no extended data, so the entries are visited in place.
    data.ForEach([this](const ExtendedDataDictionary::AppIdPtr& appId, const ExtendedData& extended) {
        // Extended data may only name an application that TABLES registers.
        if (!IsWritableTableEntryName(appId->Name(), Version())) return;
        _writer.Write(1001, appId->Name());
        for (const auto& pointer : extended.Records) {
            const ExtendedDataRecord& record = *pointer;
            const int code = static_cast<int>(record.Code());
            if (const auto* text = dynamic_cast<const ExtendedDataString*>(&record)) {
                _writer.Write(code, text->Value);
            } else if (const auto* control = dynamic_cast<const ExtendedDataControlString*>(&record)) {
                _writer.Write(code, control->IsClosing() ? "}" : "{");
            } else if (const auto* layer = dynamic_cast<const ExtendedDataLayer*>(&record)) {
                // A layer reference keeps its own code and is written as the layer's name, the form
                // readers expect under 1003; one that names no layer of the drawing falls back to "0".
                const auto found = _document.GetCadObject<Tables::Layer>(layer->Value);
                _writer.Write(code, found ? found->Name() : std::string(Tables::Layer::DefaultName));
            } else if (const auto* handle = dynamic_cast<const ExtendedDataHandle*>(&record)) {
                const bool resolves = _document.GetCadObject(handle->Value) != nullptr;
                _writer.Write(1005, resolves ? handle->Value : std::uint64_t{0});
            } else if (const auto* chunk = dynamic_cast<const ExtendedDataBinaryChunk*>(&record)) {
                _writer.Write(code, chunk->Value);
            } else if (const auto* point = dynamic_cast<const ExtendedDataPoint*>(&record)) {
                _writer.Write(code, point->Value);
            } else if (const auto* number = dynamic_cast<const ExtendedDataNumber*>(&record)) {
                _writer.Write(code, number->Value);
            } else if (const auto* short16 = dynamic_cast<const ExtendedDataInteger16*>(&record)) {
                _writer.Write(code, short16->Value);
            } else if (const auto* long32 = dynamic_cast<const ExtendedDataInteger32*>(&record)) {
                _writer.Write(code, long32->Value);
            } else {
                throw NotSupportedException("ExtendedDataRecord of type " + recordKindName(record) + " not supported.");
            }
        }
    });
}

}  // namespace Draftel::IO::DXF
