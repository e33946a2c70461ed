/*
 * Carries what drawing objects have in common and manages what changes when one joins or leaves a
 * document. Seldom used parts sit in a block that is allocated on first write, so readers test
 * rare_ first. CadDocument calls AssignDocument once an object is in its map and UnassignDocument
 * once it is out; both pass the extended dictionary on to the document.
 */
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

// The source has no name because nothing is taken from it: a copy must not share its handle or
// document, and the extended data has to refer to the new object.
CadObject::CadObject(const CadObject&)
    : IHandledCadObject(), std::enable_shared_from_this<CadObject>(), extendedData_(*this) {}

CadObject::~CadObject() {
    // The dictionary can outlive this object through other shared pointers, so its raw owner
    // pointer is cleared, unless it has another owner by now.
    if (rare_ && rare_->XDictionary && rare_->XDictionary->Owner() == this) rare_->XDictionary->SetOwner(nullptr);
}

CadObject::Rare& CadObject::rare() const {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

// Looks in the fixed slots first, then in the overflow list. Register 0 marks an empty slot, so a
// real register number must not be 0.
std::uint32_t CadObject::ReferenceLink(std::uint32_t registerNumber) const {
    for (const ReferenceLinkEntry& entry : referenceLinks_) {
        if (entry.Register == registerNumber) return entry.Link;
    }
    if (rare_) {
        for (const ReferenceLinkEntry& entry : rare_->MoreReferenceLinks) {
            if (entry.Register == registerNumber) return entry.Link;
        }
    }
    return NoReferenceLink;
}

void CadObject::SetReferenceLink(std::uint32_t registerNumber, std::uint32_t link) const {
    ReferenceLinkEntry* free = nullptr;
    for (ReferenceLinkEntry& entry : referenceLinks_) {
        if (entry.Register == registerNumber) {
            entry.Link = link;
            return;
        }
        if (!free && entry.Register == 0) free = &entry;
    }
    if (rare_) {
        for (ReferenceLinkEntry& entry : rare_->MoreReferenceLinks) {
            if (entry.Register == registerNumber) {
                entry.Link = link;
                return;
            }
        }
    }
    // Both places have been searched by now, so the register has no entry yet; taking the free
    // slot any sooner could file it twice.
    if (free) {
        *free = ReferenceLinkEntry{registerNumber, link};
    } else {
        rare().MoreReferenceLinks.push_back(ReferenceLinkEntry{registerNumber, link});
    }
}

void CadObject::forgetReferenceLinks() const {
    referenceLinks_.fill(ReferenceLinkEntry{});
    if (rare_) {
        rare_->MoreReferenceLinks.clear();
        rare_->MoreReferenceLinks.shrink_to_fit();
    }
}

const std::shared_ptr<Objects::CadDictionary>& CadObject::XDictionary() const {
    // Gives the returned reference a null pointer to refer to when there is no block. Otherwise it
    // refers into the block, so it must not be kept across UnassignDocument, which can free it.
    static const std::shared_ptr<Objects::CadDictionary> none;
    return rare_ ? rare_->XDictionary : none;
}

std::vector<std::shared_ptr<CadObject>> CadObject::Reactors() const {
    std::vector<std::shared_ptr<CadObject>> out;
    if (!rare_) return out;
    for (const auto& reactor : rare_->Reactors) {
        // Expired reactors are skipped here but stay in the list until CleanReactors drops them.
        if (auto alive = reactor.lock()) out.push_back(std::move(alive));
    }
    return out;
}

void CadObject::AddReactor(const std::shared_ptr<CadObject>& reactor) {
    if (!reactor) return;
    rare().Reactors.push_back(reactor);
}

void CadObject::RemoveReactor(const CadObject* reactor) {
    if (!rare_) return;
    auto& reactors = rare_->Reactors;
    // Only the first match goes: a reactor added twice is still listed once afterwards.
    const auto found = std::find_if(reactors.begin(), reactors.end(),
                                    [&](const std::weak_ptr<CadObject>& r) { return r.lock().get() == reactor; });
    if (found != reactors.end()) reactors.erase(found);
}

void CadObject::CleanReactors() {
    if (!rare_) return;
    std::erase_if(rare_->Reactors, [&](const std::weak_ptr<CadObject>& r) {
        const auto alive = r.lock();
        // An object without a document keeps only living reactors that have none either.
        return !alive || alive->Document() != document_;
    });
}

void CadObject::SetXDictionary(std::shared_ptr<Objects::CadDictionary> dictionary) {
    // Null is ignored, so this call cannot take a dictionary away.
    if (!dictionary) return;
    auto& held = rare().XDictionary;
    held = std::move(dictionary);
    held->SetOwner(this);
    // Without a document, registration waits for AssignDocument.
    if (document_) document_->RegisterCollection(*held);
}

std::shared_ptr<Objects::CadDictionary> CadObject::CreateExtendedDictionary() {
    if (!XDictionary()) SetXDictionary(std::make_shared<Objects::CadDictionary>());
    return rare_->XDictionary;
}

std::string CadObject::ObjectName() const {
    // Kinds that share their base's name (the heavy polylines, the vertices) declare none of their own.
    const char* name = TypeInfo().ResolvedDxfName();
    return name ? name : "";
}

std::string CadObject::SubclassMarker() const {
    // Walks from the object's own type towards its bases, so the nearest marker wins.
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

// Clones the dictionary too, so copy and original do not share one. Overrides call this first and
// then add their own steps, as the block markers do.
void CadObject::afterClone(const CadObject& source) {
    if (const auto& dictionary = source.XDictionary()) SetXDictionary(CloneTyped(*dictionary));
}

bool CadObject::IsValid(CadFileFormat, ACadVersion, std::vector<std::string>& errors) const {
    errors.clear();
    if (const auto* orientable = InterfaceOf<IOrientable>(this)) {
        // The limit is Epsilon, not exact zero, so a tiny normal fails as well.
        if (Vexmath::Extensions::GetLength(orientable->GetNormal()) <= Vexmath::MathHelper::Epsilon) {
            errors.emplace_back("Normal vector cannot be zero.");
            return false;
        }
    }
    return true;
}

void CadObject::AssignDocument(CadDocument& document) {
    document_ = &document;
    if (const auto& dictionary = XDictionary()) document.RegisterCollection(*dictionary);
    if (!extendedData_.Empty()) {
        // Copied out first because Clear empties the store; each entry then goes through Add again
        // with document_ set.
        const auto entries = extendedData_.Entries();
        extendedData_.Clear();
        for (const auto& [appId, data] : entries) extendedData_.Add(appId, data);
    }
}

void CadObject::UnassignDocument() {
    // Needs document_, so it runs before that pointer is cleared.
    if (const auto& dictionary = XDictionary(); dictionary && document_) document_->UnregisterCollection(*dictionary);
    handle_ = 0;
    document_ = nullptr;
    if (!extendedData_.Empty()) {
        const auto entries = extendedData_.Entries();
        extendedData_.Clear();
        // Cloned application ids keep the data from referring to entries of the document being
        // left.
        for (const auto& [appId, data] : entries) extendedData_.Add(CloneTyped(*appId), data);
    }
    // Every register that filed the object belongs to the document it leaves.
    forgetReferenceLinks();
    if (rare_) {
        rare_->Reactors.clear();
        rare_->Reactors.shrink_to_fit();
        // An extended dictionary stays with the object, and the block with it.
        if (!rare_->XDictionary) rare_.reset();
    }
}

// The handle is printed in decimal, so 0x1F appears as 31.
std::string CadObject::ToString() const { return ObjectName() + ":" + std::to_string(handle_); }

}  // namespace Draftel
