/*
 * Keeps named objects in one insertion-ordered map that every lookup goes through, so "acad_group"
 * and "ACAD_GROUP" reach the same entry. Typed lookups cast the stored object on the way out,
 * while the name-only calls ignore its type. Entries are shared pointers, so an object handed to a
 * caller outlives its removal from the map. An entry's key has to follow its object's name, which
 * is why renames are listened to.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draftel/IObservableCadCollection.h"
#include "draftel/Objects/NonGraphicalObject.h"
#include "draftel/util/CaseInsensitive.h"
#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel::Objects {

// Consecutive choices, not bits: 3 is XrefName, not KeepExisting combined with UseClone.
enum class DictionaryCloningFlags : std::int16_t {
    NotApplicable = 0,
    KeepExisting = 1,
    UseClone = 2,
    XrefName = 3,
    Name = 4,
    UnmangleName = 5,
};

// Entry names to non-graphical objects, owned; names compare ignoring case. Names and handles
// always enumerate in the same order.
class CadDictionary : public NonGraphicalObject, public IObservableCadCollection {
    DRAFTEL_DECLARE_CLASS()
    DRAFTEL_CLONEABLE(CadDictionary)

public:
    // Well-known entry keys. There are more of them than the fourteen sub-dictionaries CreateRoot
    // makes, so looking one up in a fresh root can give null.
    static constexpr const char* Root = "ROOT";
    static constexpr const char* AcadColor = "ACAD_COLOR";
    static constexpr const char* AcadGroup = "ACAD_GROUP";
    static constexpr const char* AcadLayout = "ACAD_LAYOUT";
    static constexpr const char* AcadMaterial = "ACAD_MATERIAL";
    static constexpr const char* AcadSortEnts = "ACAD_SORTENTS";
    static constexpr const char* AcadMLeaderStyle = "ACAD_MLEADERSTYLE";
    static constexpr const char* AcadMLineStyle = "ACAD_MLINESTYLE";
    static constexpr const char* AcadTableStyle = "ACAD_TABLESTYLE";
    static constexpr const char* AcadPlotSettings = "ACAD_PLOTSETTINGS";
    static constexpr const char* VariableDictionary = "AcDbVariableDictionary";
    static constexpr const char* AcadScaleList = "ACAD_SCALELIST";
    static constexpr const char* AcadVisualStyle = "ACAD_VISUALSTYLE";
    static constexpr const char* AcadImageDict = "ACAD_IMAGE_DICT";
    static constexpr const char* AcadFieldList = "ACAD_FIELDLIST";
    static constexpr const char* AcadPdfDefinitions = "ACAD_PDFDEFINITIONS";
    static constexpr const char* AcadPlotStyleName = "ACAD_PLOTSTYLENAME";
    static constexpr const char* GeographicData = "ACAD_GEOGRAPHICDATA";

    CadDictionary() = default;
    explicit CadDictionary(const std::string& name) : NonGraphicalObject(name) {}
    CadDictionary(const CadDictionary& other);
    ~CadDictionary() override;

    DictionaryCloningFlags ClonningFlags = DictionaryCloningFlags::NotApplicable;
    bool HardOwnerFlag = false;

    std::vector<std::uint64_t> EntryHandles() const;
    std::vector<std::string> EntryNames() const;

    // An empty key is refused; a present key (ignoring case) is the duplicate-key error.
    void Add(const std::string& key, const std::shared_ptr<NonGraphicalObject>& value);
    // The value is dereferenced to get its key, so it must not be null, and an object with an
    // empty name meets the empty-key refusal.
    void Add(const std::shared_ptr<NonGraphicalObject>& value) { Add(value->Name(), value); }
    bool TryAdd(const std::shared_ptr<NonGraphicalObject>& value);
    bool Remove(const std::string& key, std::shared_ptr<NonGraphicalObject>& item);
    bool Remove(const std::string& key);
    // Looks at the name alone. It can be true while GetEntry<T> gives null because the entry has
    // another type, and Add under that name then still fails as a duplicate.
    bool ContainsKey(const std::string& key) const { return entries_.Contains(key); }
    int Count() const { return static_cast<int>(entries_.Count()); }

    // The entry under the name when it is a T; a present entry of another type counts as absent.
    template <typename T>
    bool TryGetEntry(const std::string& name, std::shared_ptr<T>& value) const {
        const auto* found = entries_.Find(name);
        // The output is overwritten on failure too, so a caller's earlier pointer does not survive
        // a miss.
        value = found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
        return value != nullptr;
    }
    template <typename T>
    std::shared_ptr<T> GetEntry(const std::string& name) const {
        std::shared_ptr<T> value;
        // The result can be ignored because a miss leaves value null.
        TryGetEntry(name, value);
        return value;
    }

    // Returns a separate vector, so a caller can add or remove entries while looping over it.
    std::vector<std::shared_ptr<NonGraphicalObject>> Entries() const { return entries_.Values(); }
    std::vector<std::shared_ptr<CadObject>> ObservedItems() const override;

    // A new dictionary "ROOT" with the fourteen standard sub-dictionaries.
    static std::shared_ptr<CadDictionary> CreateRoot();
    // Adds each standard sub-dictionary whose name is free, in the standard order.
    static void CreateDefaultEntries(CadDictionary& root);

protected:
    void afterClone(const CadObject& source) override;

private:
    // OnNameChanged is raised before the new name is stored, so the new key has to come from args
    // and not from the object's Name(). Throwing here, for instance when the new name is taken,
    // makes the object keep its old name.
    void onEntryNameChanged(NonGraphicalObject& renamed, OnNameChangedArgs& args);

    // Hash and equality must ignore case alike: if "Root" and "ROOT" were equal but hashed
    // differently, lookups could miss entries and duplicates could slip in.
    Vexutil::Collections::InsertionOrderedMap<std::string, std::shared_ptr<NonGraphicalObject>,
                                              Vexutil::Text::CaseInsensitiveHash, Vexutil::Text::CaseInsensitiveEqual>
        entries_;
};

}  // namespace Draftel::Objects
