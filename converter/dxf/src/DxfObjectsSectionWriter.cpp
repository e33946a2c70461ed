#include "draftel/dxf/DxfObjectsSectionWriter.h"

#include "draftel/Exceptions.h"
#include "draftel/dxf/DxfObjectRecords.h"

namespace Draftel::IO::DXF {

void DxfObjectsSectionWriter::writeSection() {
    while (!Holder.Objects.empty()) {
        const std::shared_ptr<CadObject> object = Holder.Objects.front();
        Holder.Objects.pop_front();
        // Each object once; two objects with one handle are both written, and the record handles
        // tell them apart.
        if (!object || !_writtenObjects.insert(object.get()).second) continue;
        writeObject(*object);
    }
}

bool DxfObjectsSectionWriter::isObjectSupported(const CadObject& object) const {
    const ClassInfo& type = object.TypeInfo();
    std::vector<std::string> errors;
    if (!object.IsValid(CadFileFormat::DXF, Version(), errors)) {
        notify(std::string("Invalid object ") + type.FullName + " with handle " + std::to_string(object.Handle()),
               NotificationType::Warning);
        return false;
    }
    if (type.Kind == ObjectKind::UnknownNonGraphicalObject) return false;
    if (type.Kind == ObjectKind::EvaluationGraph || type.Kind == ObjectKind::BlockRepresentationData ||
        type.Kind == ObjectKind::DynamicBlockPurgePreventer) {
        return Configuration.WriteDynamicBlockData;
    }
    // A type whose record is not written yet is refused like the types above instead of ending the
    // whole write; a dictionary then does not list it either.
    if (!FindObjectRecordWriter(object)) {
        notify(std::string("Object not implemented : ") + type.FullName, NotificationType::NotImplemented);
        return false;
    }
    return true;
}

void DxfObjectsSectionWriter::writeObject(CadObject& object) {
    if (!isObjectSupported(object)) return;
    if (object.TypeInfo().Kind == ObjectKind::XRecord && !Configuration.WriteXRecords) return;
    const ObjectRecordWriter record = FindObjectRecordWriter(object);
    if (!record) throw NotImplementedException(std::string("Object not implemented : ") + object.TypeInfo().FullName);
    writeWholeRecord(object, [&] {
        _writer.Write(0, object.ObjectName());
        writeCommonObjectData(object);
        record(*this, object);
        writeExtendedData(object.ExtendedData());
    });
}

}  // namespace Draftel::IO::DXF
