/*
 * Links fields to the objects they refer to and to their child fields, and field lists to their
 * fields. Handles are taken in stored order, and one that fails is reported as a warning while the
 * loop goes on.
 */
#include "draftel/dwg/templates/CadFieldTemplates.h"

#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

namespace {
void notifyMissingFieldObject(CadDocumentBuilder& builder, std::uint64_t handle) {
    builder.Notify("[AcDbField] CadObject with handle " + std::to_string(handle) + " not found.",
                   NotificationType::Warning);
}
}  // namespace

void CadFieldTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto field = Object();
    for (const std::uint64_t handle : CadObjectsHandles) {
        std::shared_ptr<Draftel::CadObject> object;
        if (builder.TryGetCadObject(handle, object)) {
            field->CadObjects.push_back(object);
        } else {
            notifyMissingFieldObject(builder, handle);
        }
    }
    // A child is added only while it has no owner, so a field listed by two parents stays with the
    // one that took it first. A child that is already owned gets the same notice as a missing one.
    for (const std::uint64_t handle : ChildrenHandles) {
        std::shared_ptr<Objects::Field> child;
        if (builder.TryGetCadObject(handle, child) && !child->Owner()) {
            field->Children().Add(child);
        } else {
            notifyMissingFieldObject(builder, handle);
        }
    }
}

void CadFieldListTemplate::build(CadDocumentBuilder& builder) {
    CadTemplate::build(builder);
    const auto list = Object();
    for (const std::uint64_t handle : OwnedObjectsHandlers) {
        std::shared_ptr<Objects::Field> field;
        if (builder.TryGetCadObject(handle, field)) {
            // Ownership is not checked here, so a field that is already a child of another field
            // can be listed too.
            list->Fields.push_back(field);
        } else {
            builder.Notify("Field " + std::to_string(handle) + " not found for FieldList " +
                               std::to_string(list->Handle()),
                           NotificationType::Warning);
        }
    }
}

}  // namespace Draftel::IO::Templates
