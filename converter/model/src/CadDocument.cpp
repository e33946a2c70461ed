#include "draftel/CadDocument.h"

#include "draftel/Exceptions.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/SeqendCollection.h"
#include "draftel/Tables/Collections/AppIdsTable.h"

namespace Draftel {

using Objects::CadDictionary;

CadDocument::CadDocument(bool createDefaults) {
    objects_.TryAdd(0, MapEntry{nullptr});
    if (createDefaults) CreateDefaults();
}

CadDocument::~CadDocument() {
    // Objects that outlive the document must not point back at it.
    objects_.ForEach([](std::uint64_t, const MapEntry& entry) {
        if (entry.Object) entry.Object->document_ = nullptr;
    });
    if (appIds_ && appIds_->Owner() == this) appIds_->SetOwner(nullptr);
}

void CadDocument::CreateDefaults() {
    if (!Header) {
        Header = std::make_shared<CadHeader>(ACadVersion::AC1032);
        Header->Document = this;
    }
    SummaryInfo = std::make_shared<CadSummaryInfo>();
    if (!appIds_) {
        auto table = std::make_shared<Tables::Collections::AppIdsTable>();
        RegisterCollection(*table);
    }
    appIds_->CreateDefaultEntries();
}

std::shared_ptr<CadObject> CadDocument::GetCadObject(std::uint64_t handle) const {
    if (handle == 0) return nullptr;
    const MapEntry* entry = objects_.Find(handle);
    return entry ? entry->Object : nullptr;
}

std::vector<std::shared_ptr<CadObject>> CadDocument::Objects() const {
    std::vector<std::shared_ptr<CadObject>> out;
    out.reserve(objects_.Count());
    objects_.ForEach([&](std::uint64_t, const MapEntry& entry) {
        if (entry.Object) out.push_back(entry.Object);
    });
    return out;
}

void CadDocument::AddCadObject(const std::shared_ptr<CadObject>& object) {
    if (!object) throw ArgumentNullException("cadObject");
    if (object->Document()) {
        throw ArgumentException("The item with handle " + std::to_string(object->Handle()) +
                                    " is already assigned to a document",
                                "cadObject");
    }
    if (!Header) throw InvalidOperationException("The document header must be set before objects are added.");

    const std::uint64_t handle = object->Handle();
    if (handle != 0 && !objects_.Contains(handle)) {
        if (handle >= Header->HandleSeed) Header->HandleSeed = handle + 1;
    } else {
        object->SetHandle(Header->HandleSeed);
        Header->HandleSeed += 1;
    }
    objects_.TryAdd(object->Handle(), MapEntry{object});
    object->AssignDocument(*this);
}

void CadDocument::RemoveCadObject(const std::shared_ptr<CadObject>& object) {
    if (!object) return;
    const MapEntry* entry = objects_.Find(object->Handle());
    // Only the very object stored under the handle leaves the map.
    if (!entry || entry->Object != object) return;
    if (objects_.Remove(object->Handle())) object->UnassignDocument();
}

bool CadDocument::isDocumentTable(const CadObject& object) const {
    return dynamic_cast<const Tables::Collections::AppIdsTable*>(&object) != nullptr &&
           &object.TypeInfo() == &Tables::Collections::AppIdsTable::StaticTypeInfo();
}

void CadDocument::RegisterCollection(IObservableCadCollection& collection) {
    auto* asObject = dynamic_cast<CadObject*>(&collection);
    if (asObject && &asObject->TypeInfo() == &Tables::Collections::AppIdsTable::StaticTypeInfo()) {
        appIds_ = std::static_pointer_cast<Tables::Collections::AppIdsTable>(asObject->shared_from_this());
        appIds_->SetOwner(this);
    }
    collection.OnAdd.Subscribe(this, [this](CollectionChangedEventArgs& args) { onAdd(args); });
    collection.OnRemove.Subscribe(this, [this](CollectionChangedEventArgs& args) { onRemove(args); });
    if (asObject) AddCadObject(asObject->shared_from_this());
    if (auto* seqends = dynamic_cast<ISeqendCollection*>(&collection)) {
        seqends->OnSeqendAdded.Subscribe(this, [this](CollectionChangedEventArgs& args) { onAdd(args); });
        seqends->OnSeqendRemoved.Subscribe(this, [this](CollectionChangedEventArgs& args) { onRemove(args); });
        if (auto seqend = seqends->Seqend()) AddCadObject(seqend);
    }
    for (const auto& item : collection.ObservedItems()) {
        if (auto dictionary = std::dynamic_pointer_cast<CadDictionary>(item)) {
            RegisterCollection(*dictionary);
        } else {
            AddCadObject(item);
        }
    }
}

void CadDocument::UnregisterCollection(IObservableCadCollection& collection) {
    auto* asObject = dynamic_cast<CadObject*>(&collection);
    if (asObject && isDocumentTable(*asObject)) {
        throw InvalidOperationException(std::string("The collection ") + asObject->TypeInfo().FullName +
                                        " cannot be removed from a document.");
    }
    collection.OnAdd.Unsubscribe(this);
    collection.OnRemove.Unsubscribe(this);
    if (asObject) RemoveCadObject(asObject->shared_from_this());
    if (auto* seqends = dynamic_cast<ISeqendCollection*>(&collection)) {
        seqends->OnSeqendAdded.Unsubscribe(this);
        seqends->OnSeqendRemoved.Unsubscribe(this);
        if (auto seqend = seqends->Seqend()) RemoveCadObject(seqend);
    }
    for (const auto& item : collection.ObservedItems()) {
        if (auto dictionary = std::dynamic_pointer_cast<CadDictionary>(item)) {
            UnregisterCollection(*dictionary);
        } else {
            RemoveCadObject(item);
        }
    }
}

void CadDocument::onAdd(CollectionChangedEventArgs& args) {
    if (auto dictionary = std::dynamic_pointer_cast<CadDictionary>(args.Item)) {
        RegisterCollection(*dictionary);
    } else {
        AddCadObject(args.Item);
    }
}

void CadDocument::onRemove(CollectionChangedEventArgs& args) {
    if (auto dictionary = std::dynamic_pointer_cast<CadDictionary>(args.Item)) {
        UnregisterCollection(*dictionary);
    } else {
        RemoveCadObject(args.Item);
    }
}

}  // namespace Draftel
