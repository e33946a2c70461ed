// XRECORD: the record's own group-code/value pairs, each written by the kind of its code.
#include "draftel/DxfDeclarations.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/dxf/DxfObjectRecords.h"
#include "draftel/dxf/DxfObjectsSectionWriter.h"

namespace Draftel::IO::DXF::Records {

namespace {

DxfStreamValue streamValue(const Objects::XRecordValue& value) {
    return std::visit(
        [](const auto& held) -> DxfStreamValue {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<Held, std::weak_ptr<CadObject>>) {
                return DxfStreamValue(held.lock());
            } else {
                return DxfStreamValue(held);
            }
        },
        value);
}

// Codes that give the file its shape rather than carry data: the start of a record, a record's
// handle, a subclass marker, a comment and the start of extended data. As data they would cut the
// record short or give it a second handle, so an entry under one of them has no form in the file.
bool shapesTheFile(int code) {
    return code == 0 || code == 5 || code == 105 || code == 100 || code == 999 || code == 1001;
}

void writeEntry(IDxfStreamWriter& writer, const Objects::XRecordEntry& entry) {
    const int code = entry.Code();
    if (shapesTheFile(code)) return;
    switch (GroupCodeValue::TransformValue(code)) {
        case GroupCodeValueType::None:
            // A code without a value kind has no form in the file.
            return;
        case GroupCodeValueType::Point3D:
            if (const auto* point = std::get_if<Vexmath::XYZ>(&entry.Value)) {
                writer.Write(code, *point);
                return;
            }
            break;
        case GroupCodeValueType::Handle:
        case GroupCodeValueType::ObjectId:
        case GroupCodeValueType::ExtendedDataHandle:
            // Only a resolved reference is written; a bare handle number names nothing in this file.
            writer.WriteHandle(code, entry.Object().get());
            return;
        default:
            break;
    }
    writer.Write(code, streamValue(entry.Value));
}

}  // namespace

void WriteXRecord(DxfObjectsSectionWriter& section, Objects::XRecord& record) {
    IDxfStreamWriter& writer = section.Stream();
    writer.Write(100, "AcDbXrecord");
    writer.Write(280, static_cast<std::int16_t>(record.CloningFlags));
    for (const auto& entry : record.Entries()) {
        if (entry) writeEntry(writer, *entry);
    }
}

}  // namespace Draftel::IO::DXF::Records
