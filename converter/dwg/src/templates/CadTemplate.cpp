/*
 * Holds the steps shared by the templates: Build is the entry point that runs the virtual-style
 * build step once, checks the object's class declaration and reports progress. The build step here
 * links the extended dictionary, reactors and extended data by handle, and derived templates call
 * it before their own work. References that cannot be found are reported or skipped, and the rest
 * of the object is still built.
 */
#include "draftel/dwg/templates/CadTemplate.h"

#include "HoldingLoops.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Entities/UnknownEntity.h"
#include "draftel/INamedCadObject.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/UnknownNonGraphicalObject.h"
#include "draftel/Tables/AppId.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"

namespace Draftel::IO::Templates {

CadTemplate::CadTemplate(std::shared_ptr<Draftel::CadObject> object) : object_(std::move(object)) {}

void CadTemplate::Build(CadDocumentBuilder& builder) {
    if (HasBeenBuilt) return;
    // Set before the work starts, so a template that is reached again during its own build returns
    // at once instead of recursing. It also stays set if build throws.
    HasBeenBuilt = true;
    build(builder);

    if (DxfClass && object_) {
        const ClassInfo& type = object_->TypeInfo();
        const bool declaresClass = dynamic_cast<const Classes::IDxfClassDefined*>(object_.get()) != nullptr;
        // These three classes are exempt from the check: an object of exactly one of them raises
        // no warning for lacking the interface.
        const bool keepsItsClass = &type == &Entities::UnknownEntity::StaticTypeInfo() ||
                                   &type == &Objects::UnknownNonGraphicalObject::StaticTypeInfo() ||
                                   &type == &Entities::ProxyEntity::StaticTypeInfo();
        if (!declaresClass && !keepsItsClass) {
            builder.Notify(std::string(type.FullName) + " does not implement IDxfClassDefined", NotificationType::Warning);
        }
    }
    builder.NotifyProgress(ReadStage::Build, *this);
}

void CadTemplate::build(CadDocumentBuilder& builder) {
    std::shared_ptr<Objects::CadDictionary> dictionary;
    if (builder.TryGetCadObject(XDictHandle, dictionary)) {
        // Checked before the link is made, because afterwards the loop would already exist. If
        // object 16 has a dictionary that lists object 16, the walk gets back to 16 and the
        // dictionary is not attached.
        if (WouldHoldItself(*object_, *dictionary)) {
            builder.Notify("Extended dictionary " + std::to_string(dictionary->Handle()) + " of " +
                               object_->ObjectName() + " " + std::to_string(object_->Handle()) +
                               " leads back to the object; it is left out",
                           NotificationType::Warning);
        } else {
            object_->SetXDictionary(dictionary);
        }
    }

    for (const std::uint64_t handle : ReactorsHandles) {
        std::shared_ptr<Draftel::CadObject> reactor;
        if (builder.TryGetCadObject(handle, reactor)) {
            // Reactors are added in the order of their handles, and a missing one does not stop
            // those after it.
            object_->AddReactor(reactor);
        } else {
            builder.Notify("Reactor with handle " + std::to_string(handle) + " not found", NotificationType::Warning);
        }
    }

    // The records move to the object: a template is built once.
    for (auto& [appHandle, records] : EDataTemplate) {
        std::shared_ptr<Tables::AppId> app;
        if (builder.TryGetCadObject(appHandle, app)) {
            // The records are moved out, so the template's copy must not be read after this point.
            // When the AppId is missing they stay in the template and do not reach the object.
            object_->ExtendedData().Add(std::move(app), XData::ExtendedData(std::move(records)));
        } else {
            builder.Notify("AppId in extended data with handle " + std::to_string(appHandle) + " not found",
                           NotificationType::Warning);
        }
    }
}

// Requires an object, unlike ToString, which accepts an empty template. Name is filled in just for
// objects that implement INamedCadObject.
CadObjectData CadTemplate::GetObjectData() const {
    CadObjectData data;
    data.Handle = object_->Handle();
    data.ObjectName = object_->ObjectName();
    if (const auto* named = dynamic_cast<const INamedCadObject*>(object_.get())) data.Name = named->Name();
    data.OwnerHandle = OwnerHandle;
    data.XDictHandle = XDictHandle;
    return data;
}

std::string CadTemplate::ToString() const { return object_ ? object_->ToString() : std::string(); }

}  // namespace Draftel::IO::Templates
