#include "draftel/CadObject.h"

#include <algorithm>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/IOrientable.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Tables/AppId.h"
#include "draftel/math/MathHelper.h"
#include "draftel/math/VectorExtensions.h"

namespace Draftel {


const ClassInfo& CadObject::TypeInfo() const { return StaticTypeInfo(); }

CadObject::CadObject() : extendedData_(*this) {}

CadObject::CadObject(const CadObject&)
    : IHandledCadObject(), std::enable_shared_from_this<CadObject>(), extendedData_(*this) {}

CadObject::~CadObject() {
    if (xdictionary_ && xdictionary_->Owner() == this) xdictionary_->SetOwner(nullptr);
}

std::vector<std::shared_ptr<CadObject>> CadObject::Reactors() const {
    std::vector<std::shared_ptr<CadObject>> out;
    if (!reactors_) return out;
    for (const auto& reactor : *reactors_) {
        if (auto alive = reactor.lock()) out.push_back(std::move(alive));
    }
    return out;
}

void CadObject::AddReactor(const std::shared_ptr<CadObject>& reactor) {
    if (!reactor) return;
    if (!reactors_) reactors_ = std::make_unique<std::vector<std::weak_ptr<CadObject>>>();
    reactors_->push_back(reactor);
}

void CadObject::RemoveReactor(const CadObject* reactor) {
    if (!reactors_) return;
    const auto found = std::find_if(reactors_->begin(), reactors_->end(),
                                    [&](const std::weak_ptr<CadObject>& r) { return r.lock().get() == reactor; });
    if (found != reactors_->end()) reactors_->erase(found);
}

void CadObject::CleanReactors() {
    if (!reactors_) return;
    std::erase_if(*reactors_, [&](const std::weak_ptr<CadObject>& r) {
        const auto alive = r.lock();
        return !alive || alive->Document() != document_;
    });
}

void CadObject::SetXDictionary(std::shared_ptr<Objects::CadDictionary> dictionary) {
    if (!dictionary) return;
    xdictionary_ = std::move(dictionary);
    xdictionary_->SetOwner(this);
    if (document_) document_->RegisterCollection(*xdictionary_);
}

std::shared_ptr<Objects::CadDictionary> CadObject::CreateExtendedDictionary() {
    if (!xdictionary_) SetXDictionary(std::make_shared<Objects::CadDictionary>());
    return xdictionary_;
}

std::string CadObject::ObjectName() const {
    // Kinds that share their base's name (the heavy polylines, the vertices) declare none of their own.
    const char* name = TypeInfo().ResolvedDxfName();
    return name ? name : "";
}

std::string CadObject::SubclassMarker() const {
    for (const ClassInfo* info = &TypeInfo(); info; info = info->Base) {
        if (info->SubclassMarker) return info->SubclassMarker;
    }
    return "";
}

std::shared_ptr<CadObject> CadObject::Clone() const {
    std::shared_ptr<CadObject> copy = copySelf();
    copy->afterClone(*this);
    return copy;
}

void CadObject::afterClone(const CadObject& source) {
    if (source.xdictionary_) SetXDictionary(CloneTyped(*source.xdictionary_));
}

bool CadObject::IsValid(CadFileFormat, ACadVersion, std::vector<std::string>& errors) const {
    errors.clear();
    if (const auto* orientable = InterfaceOf<IOrientable>(this)) {
        if (Vexmath::Extensions::GetLength(orientable->GetNormal()) <= Vexmath::MathHelper::Epsilon) {
            errors.emplace_back("Normal vector cannot be zero.");
            return false;
        }
    }
    return true;
}

void CadObject::AssignDocument(CadDocument& document) {
    document_ = &document;
    if (xdictionary_) document.RegisterCollection(*xdictionary_);
    if (!extendedData_.Empty()) {
        const auto entries = extendedData_.Entries();
        extendedData_.Clear();
        for (const auto& [appId, data] : entries) extendedData_.Add(appId, data);
    }
}

void CadObject::UnassignDocument() {
    if (xdictionary_ && document_) document_->UnregisterCollection(*xdictionary_);
    handle_ = 0;
    document_ = nullptr;
    if (!extendedData_.Empty()) {
        const auto entries = extendedData_.Entries();
        extendedData_.Clear();
        for (const auto& [appId, data] : entries) extendedData_.Add(CloneTyped(*appId), data);
    }
    reactors_.reset();
}

std::string CadObject::ToString() const { return ObjectName() + ":" + std::to_string(handle_); }

}  // namespace Draftel
