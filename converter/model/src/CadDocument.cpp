/*
 * Keeps a drawing's objects in one map by handle, in step with the tables and dictionaries that
 * hold them. RegisterCollection subscribes to a collection and adds its content; later changes
 * arrive through onAdd and onRemove, and both ways end in AddCadObject and RemoveCadObject. A
 * header has to be set first, because its seed hands out the handles, so the order in which
 * objects are added decides their numbers. CreateDefaults builds on that order: tables first, then
 * the root dictionary and its collections, then the default entries.
 */
#include "draftel/CadDocument.h"

#include <algorithm>

#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/Collections/DictionaryVariableCollection.h"
#include "draftel/Objects/Collections/GroupCollection.h"
#include "draftel/Objects/Collections/LayoutCollection.h"
#include "draftel/Objects/Collections/ScaleCollection.h"
#include "draftel/Objects/Collections/MLeaderStyleCollection.h"
#include "draftel/Objects/Collections/MLineStyleCollection.h"
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Objects/Collections/ImageDefinitionCollection.h"
#include "draftel/Objects/Collections/PdfDefinitionCollection.h"
#include "draftel/Objects/Collections/ColorCollection.h"
#include "draftel/Objects/Collections/MaterialCollection.h"
#include "draftel/Objects/Collections/TableStyleCollection.h"
#include "draftel/SeqendCollection.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/Tables/Collections/UCSTable.h"
#include "draftel/Tables/Collections/VPortsTable.h"
#include "draftel/Tables/Collections/ViewsTable.h"

namespace Draftel {

using Objects::CadDictionary;
using namespace Tables::Collections;

CadDocument::CadDocument(bool createDefaults) {
    // Handle 0 means no object, and this empty entry occupies it. Walks over the map therefore
    // meet a null Object, and RemoveCadObject finds no match for a detached object whose handle is
    // 0.
    objects_.TryAdd(0, MapEntry{nullptr});
    if (createDefaults) CreateDefaults();
}

CadDocument::~CadDocument() {
    // Objects that outlive the document must not point back at it.
    objects_.ForEach([](std::uint64_t, const MapEntry& entry) {
        if (!entry.Object) return;
        // Cleared directly, not through UnassignDocument, which would unregister dictionaries and
        // so take entries out of the map while ForEach is walking it. Surviving objects keep their
        // handles.
        entry.Object->document_ = nullptr;
        // The registers go with the document.
        entry.Object->forgetReferenceLinks();
    });
    const IHandledCadObject* self = this;
    const auto release = [self](const std::shared_ptr<CadObject>& owned) {
        // The owner is a raw pointer, so a table still held elsewhere must lose it; one that has
        // since been given another owner keeps that owner.
        if (owned && owned->Owner() == self) owned->SetOwner(nullptr);
    };
    release(appIds_);
    release(blockRecords_);
    release(dimensionStyles_);
    release(layers_);
    release(lineTypes_);
    release(textStyles_);
    release(ucss_);
    release(views_);
    release(vports_);
    release(rootDictionary_);
}

// Fills in what is absent and keeps existing tables, header and root dictionary, so it also works
// on a partly filled document. SummaryInfo is the exception: each call makes a new one.
void CadDocument::CreateDefaults() {
    // Comes before the tables, since AddCadObject throws when there is no header to take handles
    // from.
    if (!Header) {
        Header = std::make_shared<CadHeader>(ACadVersion::AC1032);
        Header->Document = this;
    }
    SummaryInfo = std::make_shared<CadSummaryInfo>();

    // The order fixes the handles a new drawing's tables receive (1 to 9).
    const auto create = [this](auto& slot) {
        using TableType = typename std::remove_reference_t<decltype(slot)>::element_type;
        if (!slot) {
            auto table = std::make_shared<TableType>();
            table->SetOwner(this);
            // The slot is not assigned here: RegisterCollection recognises the table by its type,
            // and bindTable stores it in the matching slot. Until then the local pointer is what
            // keeps the table alive.
            RegisterCollection(*table);
        }
    };
    create(blockRecords_);
    create(layers_);
    create(dimensionStyles_);
    create(textStyles_);
    create(lineTypes_);
    create(views_);
    create(ucss_);
    create(vports_);
    create(appIds_);

    if (rootDictionary_) {
        CadDictionary::CreateDefaultEntries(*rootDictionary_);
    } else {
        auto root = CadDictionary::CreateRoot();
        root->SetOwner(this);
        SetRootDictionary(root);
        // After nine new tables the root takes handle 10, and entries it already holds are
        // numbered after it.
        RegisterCollection(*root);
    }

    UpdateCollections(true, true);

    // The tables are registered by now, so an entry announced through OnAdd gets its handle at
    // that moment; swapping these calls would change the numbers.
    appIds_->CreateDefaultEntries();
    lineTypes_->CreateDefaultEntries();
    layers_->CreateDefaultEntries();
    textStyles_->CreateDefaultEntries();
    dimensionStyles_->CreateDefaultEntries();
    vports_->CreateDefaultEntries();

    // Model and paper space join the block records through their layouts: attaching a layout adds its
    // record. Without a layouts dictionary (its name taken by another object) the records join alone.
    const auto addSpace = [this](const std::shared_ptr<Tables::BlockRecord>& record, int tabOrder) {
        const auto layout = record->Layout();
        layout->TabOrder = tabOrder;
        if (layouts_) {
            layouts_->Dictionary()->Add(layout->Name(), layout);
        } else {
            blockRecords_->Add(record);
        }
    };
    // The Contains tests leave existing spaces alone, so a second call adds neither again.
    if (!blockRecords_->Contains(Tables::BlockRecord::ModelSpaceName)) addSpace(Tables::BlockRecord::ModelSpace(), 0);
    if (!blockRecords_->Contains(Tables::BlockRecord::PaperSpaceName)) addSpace(Tables::BlockRecord::PaperSpace(), 1);
}

// Recounts the objects in the map per DXF class. With reset the class list is rebuilt from the
// objects present; without it, classes already listed stay, even at a count of 0.
void CadDocument::UpdateDxfClasses(bool reset) {
    if (reset) {
        classes_.Clear();
    } else {
        // Counting adds to the old value: after a run that found 5 objects, the next would end at
        // 10 without this step.
        for (const auto& record : classes_.Values()) record->InstanceCount = 0;
    }
    objects_.ForEach([this](std::uint64_t, const MapEntry& entry) {
        if (const auto* defined = InterfaceOf<Classes::IDxfClassDefined>(entry.Object.get())) {
            classes_.IncreaseInstanceCount(defined->GetDxfClass());
        }
    });
    // Runs last, so that classes added during the walk are numbered too.
    classes_.ResetClassNumbers();
}

// Binds the typed collections to the dictionaries under the root. createDictionaries allows
// missing dictionaries to be made, and createDefaults fills those collections that have defaults;
// with both false it only binds what is there. A successful binding makes a new collection object
// over the dictionary, so a collection pointer taken before the call may no longer be the
// document's.
void CadDocument::UpdateCollections(bool createDictionaries, bool createDefaults) {
    if (createDictionaries && !rootDictionary_) {
        auto root = CadDictionary::CreateRoot();
        root->SetOwner(this);
        SetRootDictionary(root);
        RegisterCollection(*root);
    }
    // The root can be missing here only when createDictionaries is false; the collections then
    // stay as they were.
    if (!rootDictionary_) return;

    // The dictionary of a standard name, found or (on request) created; null when there is none.
    const auto bind = [&](const char* name) -> std::shared_ptr<CadDictionary> {
        std::shared_ptr<CadDictionary> dictionary;
        if (rootDictionary_->TryGetEntry(name, dictionary)) return dictionary;
        // The name exists but holds another type of object. That object is left in place, and the
        // null result makes the caller skip its collection.
        if (rootDictionary_->ContainsKey(name)) {
            const NotificationEventArgs warning(std::string("The root entry ") + name +
                                                    " is not a dictionary; its collection is not bound.",
                                                NotificationType::Warning);
            OnNotification.Raise(warning);
            return nullptr;
        }
        if (!createDictionaries) return nullptr;
        dictionary = std::make_shared<CadDictionary>(name);
        // When the root is registered, this Add leads through onAdd to RegisterCollection, which
        // gives the new dictionary its handle.
        rootDictionary_->Add(name, dictionary);
        return dictionary;
    };

    // In binding order (it fixes the handles of a new drawing's dictionaries and default entries);
    // collections whose entry types are not part of the model yet only get their dictionary.
    if (auto layouts = bind(CadDictionary::AcadLayout)) {
        layouts_ = std::make_shared<Objects::Collections::LayoutCollection>(layouts);
    }
    if (auto groups = bind(CadDictionary::AcadGroup)) {
        groups_ = std::make_shared<Objects::Collections::GroupCollection>(groups);
    }
    if (auto scales = bind(CadDictionary::AcadScaleList)) {
        scales_ = std::make_shared<Objects::Collections::ScaleCollection>(scales);
        if (createDefaults) scales_->CreateDefaults();
    }
    if (auto styles = bind(CadDictionary::AcadMLineStyle)) {
        mlineStyles_ = std::make_shared<Objects::Collections::MLineStyleCollection>(styles);
        if (createDefaults) mlineStyles_->CreateDefaults();
    }
    if (auto styles = bind(CadDictionary::AcadMLeaderStyle)) {
        mleaderStyles_ = std::make_shared<Objects::Collections::MLeaderStyleCollection>(styles);
        if (createDefaults) mleaderStyles_->CreateDefaults();
    }
    if (auto styles = bind(CadDictionary::AcadTableStyle)) {
        tableStyles_ = std::make_shared<Objects::Collections::TableStyleCollection>(styles);
        if (createDefaults) tableStyles_->CreateDefaults();
    }
    for (const char* name : {CadDictionary::AcadImageDict, CadDictionary::AcadPdfDefinitions, CadDictionary::AcadColor}) {
        bind(name);
    }
    // The loop above has found or made these dictionaries (or warned that the name is taken).
    if (std::shared_ptr<CadDictionary> images; rootDictionary_->TryGetEntry(CadDictionary::AcadImageDict, images)) {
        imageDefinitions_ = std::make_shared<Objects::Collections::ImageDefinitionCollection>(images);
    }
    if (std::shared_ptr<CadDictionary> pdfs; rootDictionary_->TryGetEntry(CadDictionary::AcadPdfDefinitions, pdfs)) {
        pdfDefinitions_ = std::make_shared<Objects::Collections::PdfDefinitionCollection>(pdfs);
    }
    if (auto variables = bind(CadDictionary::VariableDictionary)) {
        dictionaryVariables_ = std::make_shared<Objects::Collections::DictionaryVariableCollection>(variables);
        if (createDefaults) dictionaryVariables_->CreateDefaults();
    }
    if (std::shared_ptr<CadDictionary> colors; rootDictionary_->TryGetEntry(CadDictionary::AcadColor, colors)) {
        colors_ = std::make_shared<Objects::Collections::ColorCollection>(colors);
    }
    if (auto materials = bind(CadDictionary::AcadMaterial)) {
        materials_ = std::make_shared<Objects::Collections::MaterialCollection>(materials);
        if (createDefaults) materials_->CreateDefaults();
    }
}

// Gives each raster image that has a definition one new reactor, after taking the old reactors out
// of the drawing. Three images that share a definition end up with three reactors listed on it.
// Each run takes new handles from the seed, so reactor handles do not survive a call.
void CadDocument::UpdateImageReactors() {
    std::vector<std::shared_ptr<CadObject>> staleReactors;
    std::vector<std::shared_ptr<Objects::ImageDefinition>> definitions;
    std::vector<std::shared_ptr<Entities::RasterImage>> images;
    std::vector<std::shared_ptr<Entities::CadWipeoutBase>> wipeouts;
    // The walk only collects, because adding or removing objects inside ForEach would change the
    // map being walked. The static casts rely on Kind matching the class. A raster image goes into
    // two lists: one clears its old reactor, the other gives it a new one.
    objects_.ForEach([&](std::uint64_t, const MapEntry& entry) {
        if (!entry.Object) return;
        switch (entry.Object->TypeInfo().Kind) {
            case ObjectKind::ImageDefinitionReactor:
                staleReactors.push_back(entry.Object);
                break;
            case ObjectKind::ImageDefinition:
                definitions.push_back(std::static_pointer_cast<Objects::ImageDefinition>(entry.Object));
                break;
            case ObjectKind::RasterImage:
                images.push_back(std::static_pointer_cast<Entities::RasterImage>(entry.Object));
                wipeouts.push_back(std::static_pointer_cast<Entities::CadWipeoutBase>(entry.Object));
                break;
            case ObjectKind::Wipeout:
                wipeouts.push_back(std::static_pointer_cast<Entities::CadWipeoutBase>(entry.Object));
                break;
            default:
                break;
        }
    });
    // A definition that still listed an old reactor would make the output name a handle it never writes.
    for (const auto& reactor : staleReactors) {
        for (const auto& definition : definitions) {
            // AddReactor does not filter duplicates and RemoveReactor erases one match per call,
            // so a reactor listed twice needs two rounds.
            while (true) {
                const auto listed = definition->Reactors();
                if (std::find(listed.begin(), listed.end(), reactor) == listed.end()) break;
                definition->RemoveReactor(reactor.get());
            }
        }
        RemoveCadObject(reactor);
    }
    // Nothing keeps pointing at a reactor that has left the drawing (a wipeout read with one gets no
    // new one).
    for (const auto& wipeout : wipeouts) {
        // RemoveCadObject has detached the old reactors, so their Document is null and differs
        // from this; a reactor of another drawing is dropped as well.
        if (wipeout->DefinitionReactor && wipeout->DefinitionReactor->Document() != this) wipeout->DefinitionReactor = nullptr;
    }
    for (const auto& image : images) {
        const std::shared_ptr<Objects::ImageDefinition> definition = image->Definition();
        if (!definition) continue;
        auto reactor = std::make_shared<Objects::ImageDefinitionReactor>(image);
        reactor->ClassVersion = 2;
        reactor->SetOwner(image.get());
        image->DefinitionReactor = reactor;
        AddCadObject(reactor);
        // The definition's list holds weak pointers, so it is the map entry made by AddCadObject
        // that keeps the reactor alive.
        definition->AddReactor(reactor);
    }
}

// Only stores the pointer: setting the owner and registering the dictionary is up to the caller,
// as in CreateDefaults and UpdateCollections.
void CadDocument::SetRootDictionary(std::shared_ptr<Objects::CadDictionary> root) { rootDictionary_ = std::move(root); }

// A missing table and a missing record end in the same exception, so callers need no null check
// for either.
std::shared_ptr<Tables::BlockRecord> CadDocument::ModelSpace() const {
    std::shared_ptr<Tables::BlockRecord> record;
    if (!blockRecords_ || !blockRecords_->TryGetValue(Tables::BlockRecord::ModelSpaceName, record)) {
        throw KeyNotFoundException(Tables::BlockRecord::ModelSpaceName);
    }
    return record;
}

// Null for handle 0 and for a handle that is not in the map.
std::shared_ptr<CadObject> CadDocument::GetCadObject(std::uint64_t handle) const {
    if (handle == 0) return nullptr;
    const MapEntry* entry = objects_.Find(handle);
    return entry ? entry->Object : nullptr;
}

// A snapshot: its pointers keep the objects alive, and the drawing may change while the result is
// walked. It is one shorter than the map, whose entry for handle 0 is left out.
std::vector<std::shared_ptr<CadObject>> CadDocument::Objects() const {
    std::vector<std::shared_ptr<CadObject>> out;
    out.reserve(objects_.Count());
    objects_.ForEach([&](std::uint64_t, const MapEntry& entry) {
        if (entry.Object) out.push_back(entry.Object);
    });
    return out;
}

// Files an object under a handle and attaches it to this document. An object that already has a
// document, this one included, is refused, so it must be removed before it can be added again. The
// checks come before the first change, so a refused object keeps its handle.
void CadDocument::AddCadObject(const std::shared_ptr<CadObject>& object) {
    if (!object) throw ArgumentNullException("cadObject");
    if (object->Document()) {
        throw ArgumentException("The item with handle " + std::to_string(object->Handle()) +
                                    " is already assigned to a document",
                                "cadObject");
    }
    if (!Header) throw InvalidOperationException("The document header must be set before objects are added.");

    const std::uint64_t handle = object->Handle();
    // A nonzero, free handle is kept and the seed moves past it: handle 50 with seed 20 gives seed
    // 51, while handle 10 leaves the seed at 20. With handle 0, or one already taken, the object
    // gets the seed itself, here 20, and the seed becomes 21.
    if (handle != 0 && !objects_.Contains(handle)) {
        if (handle >= Header->HandleSeed) Header->HandleSeed = handle + 1;
    } else {
        object->SetHandle(Header->HandleSeed);
        Header->HandleSeed += 1;
    }
    objects_.TryAdd(object->Handle(), MapEntry{object});
    // Exactly a block record (not a derived type): its markers follow it.
    if (&object->TypeInfo() == &Tables::BlockRecord::StaticTypeInfo()) {
        const auto& record = static_cast<const Tables::BlockRecord&>(*object);
        // Both markers have to exist, since a null one throws. If they have no handles and no
        // extended dictionaries of their own, a record at 31 is followed by its markers at 32 and
        // 33.
        AddCadObject(record.BlockEntity());
        AddCadObject(record.BlockEnd());
    }
    // Comes after the object has its handle and map entry: it registers the extended dictionary,
    // whose objects are numbered from the seed as it stands by then.
    object->AssignDocument(*this);
}

// Null, unknown and already removed objects are ignored, so a repeated call has no effect.
void CadDocument::RemoveCadObject(const std::shared_ptr<CadObject>& object) {
    if (!object) return;
    const MapEntry* entry = objects_.Find(object->Handle());
    // Only the very object stored under the handle leaves the map.
    if (!entry || entry->Object != object) return;
    // UnassignDocument sets the handle to 0, so the map entry has to go first, while the handle
    // still finds it.
    if (objects_.Remove(object->Handle())) object->UnassignDocument();
}

// Compares type descriptors by address, so a class derived from a table type does not count.
// UnregisterCollection relies on this to refuse the document's nine kinds of table.
bool CadDocument::isDocumentTable(const CadObject& object) const {
    const ClassInfo* type = &object.TypeInfo();
    return type == &AppIdsTable::StaticTypeInfo() || type == &BlockRecordsTable::StaticTypeInfo() ||
           type == &DimensionStylesTable::StaticTypeInfo() || type == &LayersTable::StaticTypeInfo() ||
           type == &LineTypesTable::StaticTypeInfo() || type == &TextStylesTable::StaticTypeInfo() ||
           type == &UCSTable::StaticTypeInfo() || type == &ViewsTable::StaticTypeInfo() ||
           type == &VPortsTable::StaticTypeInfo();
}

// Stores the table in its slot when the type matches exactly and makes the document its owner. A
// false result sends the || chain in RegisterCollection on to the next slot; the first match ends
// it.
template <typename TTable>
bool CadDocument::bindTable(CadObject& object, std::shared_ptr<TTable>& slot) {
    if (&object.TypeInfo() != &TTable::StaticTypeInfo()) return false;
    slot = std::static_pointer_cast<TTable>(object.shared_from_this());
    slot->SetOwner(this);
    return true;
}

// Takes in a collection with all it holds. One that is itself a drawing object is added before its
// items, so a new table has a lower handle than its new entries; for any other collection only the
// content goes into the map.
void CadDocument::RegisterCollection(IObservableCadCollection& collection) {
    auto* asObject = dynamic_cast<CadObject*>(&collection);
    if (asObject) {
        bindTable(*asObject, appIds_) || bindTable(*asObject, blockRecords_) || bindTable(*asObject, dimensionStyles_) ||
            bindTable(*asObject, layers_) || bindTable(*asObject, lineTypes_) || bindTable(*asObject, textStyles_) ||
            bindTable(*asObject, ucss_) || bindTable(*asObject, views_) || bindTable(*asObject, vports_);
    }
    // The pointer this is the key by which UnregisterCollection later ends the subscription.
    collection.OnAdd.Subscribe(this, [this](CollectionChangedEventArgs& args) { onAdd(args); });
    collection.OnRemove.Subscribe(this, [this](CollectionChangedEventArgs& args) { onRemove(args); });
    if (asObject) AddCadObject(asObject->shared_from_this());
    // The Seqend has events and an accessor of its own, and is handled apart from the observed
    // items.
    if (auto* seqends = dynamic_cast<ISeqendCollection*>(&collection)) {
        seqends->OnSeqendAdded.Subscribe(this, [this](CollectionChangedEventArgs& args) { onAdd(args); });
        seqends->OnSeqendRemoved.Subscribe(this, [this](CollectionChangedEventArgs& args) { onRemove(args); });
        if (auto seqend = seqends->Seqend()) AddCadObject(seqend);
    }
    for (const auto& item : collection.ObservedItems()) {
        // A nested dictionary is registered in turn, so the walk reaches any depth and later
        // changes inside it are seen too.
        if (auto dictionary = std::dynamic_pointer_cast<CadDictionary>(item)) {
            RegisterCollection(*dictionary);
        } else {
            AddCadObject(item);
        }
    }
}

// The reverse of RegisterCollection, nested dictionaries included. A table is refused before
// anything is undone, so it is still fully registered after the exception.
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

// A dictionary has to be registered, not just added: otherwise entries put into it later would not
// reach the map.
void CadDocument::onAdd(CollectionChangedEventArgs& args) {
    if (auto* dictionary = ObjectAs<CadDictionary>(args.Item.get())) {
        RegisterCollection(*dictionary);
    } else {
        AddCadObject(args.Item);
    }
}

// Unregistering a dictionary also ends its subscriptions and takes out what it holds, which
// RemoveCadObject does not do for it.
void CadDocument::onRemove(CollectionChangedEventArgs& args) {
    if (auto* dictionary = ObjectAs<CadDictionary>(args.Item.get())) {
        UnregisterCollection(*dictionary);
    } else {
        RemoveCadObject(args.Item);
    }
}

}  // namespace Draftel
