/*
 * Holds objects under string keys and keeps each key in step with the object's name. Add makes the
 * dictionary the owner, subscribes to the entry's OnNameChanged and raises OnAdd; Remove undoes
 * this and raises OnRemove. A rename arrives through that subscription and moves the entry to its
 * new key. CreateRoot builds a dictionary already filled with the standard child dictionaries.
 */
#include "draftel/Objects/CadDictionary.h"

#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"

namespace Draftel::Objects {


// The copy starts without entries and handlers; afterClone fills it with clones.
CadDictionary::CadDictionary(const CadDictionary& other)
    : NonGraphicalObject(other), IObservableCadCollection(), ClonningFlags(other.ClonningFlags),
      HardOwnerFlag(other.HardOwnerFlag) {}

// Entries are shared and can outlive the dictionary, so their handlers, which capture this, must
// be detached here. The owner is cleared only where it is still this dictionary.
CadDictionary::~CadDictionary() {
    entries_.ForEach([this](const std::string&, const std::shared_ptr<NonGraphicalObject>& entry) {
        if (entry->Owner() == this) entry->SetOwner(nullptr);
        entry->OnNameChanged.Unsubscribe(this);
    });
}

void CadDictionary::afterClone(const CadObject& source) {
    NonGraphicalObject::afterClone(source);
    const auto& dictionary = static_cast<const CadDictionary&>(source);
    for (const auto& entry : dictionary.entries_.Values()) {
        auto clone = std::static_pointer_cast<NonGraphicalObject>(entry->Clone());
        // Going through Add gives each clone this dictionary as owner and its own rename handler;
        // the key is the clone's name.
        Add(clone->Name(), clone);
    }
}

std::vector<std::uint64_t> CadDictionary::EntryHandles() const {
    std::vector<std::uint64_t> handles;
    entries_.ForEach([&](const std::string&, const std::shared_ptr<NonGraphicalObject>& e) { handles.push_back(e->Handle()); });
    return handles;
}

std::vector<std::string> CadDictionary::EntryNames() const {
    std::vector<std::string> names;
    entries_.ForEach([&](const std::string& key, const std::shared_ptr<NonGraphicalObject>&) { names.push_back(key); });
    return names;
}

void CadDictionary::Add(const std::string& key, const std::shared_ptr<NonGraphicalObject>& value) {
    if (key.empty()) {
        throw ArgumentNullException("value", std::string("NonGraphicalObject [") + TypeInfo().FullName + "] must have a name");
    }
    if (!value) throw ArgumentNullException("value");
    // Insertion comes before the owner and handler are set, so a duplicate key throws with the
    // value untouched.
    if (!entries_.TryAdd(key, value)) throw DuplicateKeyException(key);
    value->SetOwner(this);
    // The handler captures a raw pointer because a shared_ptr stored in the object's own event
    // would keep that object alive.
    NonGraphicalObject* entry = value.get();
    value->OnNameChanged.Subscribe(this, [this, entry](OnNameChangedArgs& args) { onEntryNameChanged(*entry, args); });
    if (OnAdd.HasHandlers()) {
        CollectionChangedEventArgs args(value);
        OnAdd.Raise(args);
    }
}

// Returns false when the name is taken. An object with an empty name still makes Add throw, and
// value must not be null.
bool CadDictionary::TryAdd(const std::shared_ptr<NonGraphicalObject>& value) {
    if (entries_.Contains(value->Name())) return false;
    Add(value->Name(), value);
    return true;
}

bool CadDictionary::Remove(const std::string& key, std::shared_ptr<NonGraphicalObject>& item) {
    const auto* found = entries_.Find(key);
    if (!found) {
        item = nullptr;
        return false;
    }
    // Copies the pointer first, since found refers to the stored element that the next line
    // erases.
    item = *found;
    entries_.Remove(key);
    // The owner is cleared before OnRemove is raised, so listeners see an object already without
    // an owner.
    item->SetOwner(nullptr);
    if (OnRemove.HasHandlers()) {
        CollectionChangedEventArgs args(item);
        OnRemove.Raise(args);
    }
    item->OnNameChanged.Unsubscribe(this);
    return true;
}

bool CadDictionary::Remove(const std::string& key) {
    std::shared_ptr<NonGraphicalObject> item;
    return Remove(key, item);
}

std::vector<std::shared_ptr<CadObject>> CadDictionary::ObservedItems() const {
    std::vector<std::shared_ptr<CadObject>> out;
    entries_.ForEach([&](const std::string&, const std::shared_ptr<NonGraphicalObject>& e) { out.push_back(e); });
    return out;
}

// Re-keys an entry before it stores its new name. Renaming an entry to its own name is no change, and
// changing only the letter case re-keys the same entry.
void CadDictionary::onEntryNameChanged(NonGraphicalObject& renamed, OnNameChangedArgs& args) {
    if (args.OldName == args.NewName) return;
    std::string oldKey;
    std::shared_ptr<NonGraphicalObject> entry;
    const auto* byName = entries_.Find(args.OldName);
    // Add accepts a key that differs from the object's name, so a hit counts only if it is the
    // same object; otherwise the entries are searched by identity.
    if (byName && byName->get() == &renamed) {
        oldKey = *entries_.FindKey(args.OldName);
        entry = *byName;
    } else {
        entries_.ForEach([&](const std::string& key, const std::shared_ptr<NonGraphicalObject>& value) {
            if (!entry && value.get() == &renamed) {
                oldKey = key;
                entry = value;
            }
        });
    }
    if (!entry) throw KeyNotFoundException(args.OldName);
    if (Vexutil::Text::EqualsIgnoreCase(oldKey, args.NewName)) {
        // For "Abc" to "ABC" the old key must go first, as it would itself block the new one.
        entries_.Remove(oldKey);
        entries_.TryAdd(args.NewName, entry);
        return;
    }
    // Adds before removing, so a clash throws while the entry is still held under its old key.
    if (!entries_.TryAdd(args.NewName, entry)) throw DuplicateKeyException(args.NewName);
    entries_.Remove(oldKey);
}

std::shared_ptr<CadDictionary> CadDictionary::CreateRoot() {
    auto root = std::make_shared<CadDictionary>(Root);
    CreateDefaultEntries(*root);
    return root;
}

void CadDictionary::CreateDefaultEntries(CadDictionary& root) {
    for (const char* name : {AcadColor, AcadGroup, AcadLayout, AcadMaterial, AcadSortEnts, AcadMLeaderStyle,
                             AcadMLineStyle, AcadTableStyle, AcadPlotSettings, VariableDictionary, AcadScaleList,
                             AcadVisualStyle, AcadImageDict, AcadFieldList}) {
        // TryAdd leaves entries that already exist alone, so this can also complete a partly
        // filled root.
        root.TryAdd(std::make_shared<CadDictionary>(name));
    }
}

}  // namespace Draftel::Objects
