#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draftel/CadHeader.h"
#include "draftel/CadObject.h"
#include "draftel/CadSummaryInfo.h"
#include "draftel/IHandledCadObject.h"
#include "draftel/IObservableCadCollection.h"
#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel {

namespace Tables::Collections {
class AppIdsTable;
}

// The in-memory drawing: it owns the tables and the root dictionary and keeps the handle map through
// which every object is found. Every object belongs to at most one document.
class CadDocument : public IHandledCadObject {
public:
    // The reader builds its document without defaults.
    explicit CadDocument(bool createDefaults = true);
    ~CadDocument() override;
    CadDocument(const CadDocument&) = delete;
    CadDocument& operator=(const CadDocument&) = delete;

    std::uint64_t Handle() const override { return 0; }

    // Must be set before anything is added.
    std::shared_ptr<CadHeader> Header;
    std::shared_ptr<CadSummaryInfo> SummaryInfo;

    const std::shared_ptr<Tables::Collections::AppIdsTable>& AppIds() const { return appIds_; }

    // Fills a new drawing with what it needs.
    void CreateDefaults();

    // The object under the handle; null for 0 and unknown handles.
    std::shared_ptr<CadObject> GetCadObject(std::uint64_t handle) const;
    template <typename T>
    std::shared_ptr<T> GetCadObject(std::uint64_t handle) const {
        return std::dynamic_pointer_cast<T>(GetCadObject(handle));
    }
    template <typename T>
    bool TryGetCadObject(std::uint64_t handle, std::shared_ptr<T>& value) const {
        value = GetCadObject<T>(handle);
        return value != nullptr;
    }

    // Number of map entries, the document itself included.
    std::size_t ObjectCount() const { return objects_.Count(); }
    // The objects of the map in map order (the document's own entry left out).
    std::vector<std::shared_ptr<CadObject>> Objects() const;

    // Gives the object a handle unique in the drawing and attaches it (and what it owns).
    void AddCadObject(const std::shared_ptr<CadObject>& object);
    // Detaches an object that is in the map; anything else does nothing.
    void RemoveCadObject(const std::shared_ptr<CadObject>& object);

    // Observes a collection: its items join the document and follow its add and remove events.
    void RegisterCollection(IObservableCadCollection& collection);
    // The nine tables cannot be unregistered.
    void UnregisterCollection(IObservableCadCollection& collection);

    std::string ToString() const { return ""; }

private:
    void onAdd(CollectionChangedEventArgs& args);
    void onRemove(CollectionChangedEventArgs& args);
    bool isDocumentTable(const CadObject& object) const;

    struct MapEntry {
        std::shared_ptr<CadObject> Object;  // null for the document itself under key 0
    };
    Vexutil::Collections::InsertionOrderedMap<std::uint64_t, MapEntry> objects_;

    std::shared_ptr<Tables::Collections::AppIdsTable> appIds_;
};

}  // namespace Draftel
