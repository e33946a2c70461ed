#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "draftel/CadHeader.h"
#include "draftel/CadObject.h"
#include "draftel/CadSummaryInfo.h"
#include "draftel/Classes/DxfClass.h"
#include "draftel/IHandledCadObject.h"
#include "draftel/IObservableCadCollection.h"
#include "draftel/Notification.h"
#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel {

namespace Tables {
class BlockRecord;
}
namespace Tables::Collections {
class AppIdsTable;
class BlockRecordsTable;
class DimensionStylesTable;
class LayersTable;
class LineTypesTable;
class TextStylesTable;
class UCSTable;
class ViewsTable;
class VPortsTable;
}  // namespace Tables::Collections
namespace Objects {
class CadDictionary;
}
namespace DataStorage {
class CadFileDataStorage;
}
namespace Prototype1b {
class DataStorage;
}
namespace Objects::Collections {
class DictionaryVariableCollection;
class GroupCollection;
class LayoutCollection;
class ScaleCollection;
class MLeaderStyleCollection;
class MLineStyleCollection;
class ImageDefinitionCollection;
class PdfDefinitionCollection;
class ColorCollection;
class MaterialCollection;
class TableStyleCollection;
}  // namespace Objects::Collections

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
    // The drawing's data-storage section as the DWG reader's segment parser read it, or null; nothing
    // in the model reads it.
    std::shared_ptr<Prototype1b::DataStorage> DataStorage;

    // The nine tables; set only by RegisterCollection.
    // The drawing's class records; never replaced.
    Classes::DxfClassCollection& Classes() { return classes_; }
    const Classes::DxfClassCollection& Classes() const { return classes_; }
    // Rebuilds the class list from the class-defined objects of the map (with reset, from nothing;
    // otherwise the records keep their order and have their counts recomputed).
    void UpdateDxfClasses(bool reset);

    const std::shared_ptr<Tables::Collections::AppIdsTable>& AppIds() const { return appIds_; }
    const std::shared_ptr<Tables::Collections::BlockRecordsTable>& BlockRecords() const { return blockRecords_; }
    const std::shared_ptr<Tables::Collections::DimensionStylesTable>& DimensionStyles() const { return dimensionStyles_; }
    const std::shared_ptr<Tables::Collections::LayersTable>& Layers() const { return layers_; }
    const std::shared_ptr<Tables::Collections::LineTypesTable>& LineTypes() const { return lineTypes_; }
    const std::shared_ptr<Tables::Collections::TextStylesTable>& TextStyles() const { return textStyles_; }
    const std::shared_ptr<Tables::Collections::UCSTable>& UCSs() const { return ucss_; }
    const std::shared_ptr<Tables::Collections::ViewsTable>& Views() const { return views_; }
    const std::shared_ptr<Tables::Collections::VPortsTable>& VPorts() const { return vports_; }

    // The root of the named-object dictionaries, or null.
    const std::shared_ptr<Objects::CadDictionary>& RootDictionary() const { return rootDictionary_; }
    // Stores the root (the reader also makes the document its owner and registers it).
    void SetRootDictionary(std::shared_ptr<Objects::CadDictionary> root);

    // Binds the named-object collections to the root's standard dictionaries, creating missing
    // dictionaries and default entries on request. A standard name whose entry is not a dictionary is
    // skipped with a warning rather than aborting the binding.
    void UpdateCollections(bool createDictionaries, bool createDefaults);
    const std::shared_ptr<Objects::Collections::DictionaryVariableCollection>& DictionaryVariables() const {
        return dictionaryVariables_;
    }
    // Typed views over "ACAD_LAYOUT" and "ACAD_SCALELIST"; null while unbound.
    const std::shared_ptr<Objects::Collections::LayoutCollection>& Layouts() const { return layouts_; }
    const std::shared_ptr<Objects::Collections::ScaleCollection>& Scales() const { return scales_; }
    // Typed views over "ACAD_GROUP", "ACAD_MLINESTYLE" and "ACAD_MLEADERSTYLE"; null while unbound.
    const std::shared_ptr<Objects::Collections::GroupCollection>& Groups() const { return groups_; }
    const std::shared_ptr<Objects::Collections::MLineStyleCollection>& MLineStyles() const { return mlineStyles_; }
    const std::shared_ptr<Objects::Collections::MLeaderStyleCollection>& MLeaderStyles() const {
        return mleaderStyles_;
    }
    // Typed views over "ACAD_IMAGE_DICT" and "ACAD_PDFDEFINITIONS"; null while unbound.
    const std::shared_ptr<Objects::Collections::ImageDefinitionCollection>& ImageDefinitions() const {
        return imageDefinitions_;
    }
    const std::shared_ptr<Objects::Collections::PdfDefinitionCollection>& PdfDefinitions() const {
        return pdfDefinitions_;
    }

    // Typed views over "ACAD_COLOR" and "ACAD_MATERIAL"; null while unbound.
    const std::shared_ptr<Objects::Collections::ColorCollection>& Colors() const { return colors_; }
    const std::shared_ptr<Objects::Collections::MaterialCollection>& Materials() const { return materials_; }
    // Typed view over "ACAD_TABLESTYLE"; null while unbound.
    const std::shared_ptr<Objects::Collections::TableStyleCollection>& TableStyles() const { return tableStyles_; }

    // Replaces every image definition reactor by a new one for each raster image that has a
    // definition; the old reactors leave the map and their definitions' reactor lists.
    void UpdateImageReactors();

    // Recoverable problems of the document's own operations.
    Vexutil::Event<const NotificationEventArgs> OnNotification;

    // The entry "*Model_Space" of the block records; key-not-found error when it is missing.
    std::shared_ptr<Tables::BlockRecord> ModelSpace() const;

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
    // Room in the map for `count` objects in all, for a reader that knows how many are coming.
    void ReserveObjects(std::size_t count) { objects_.Reserve(count); }
    // Detaches an object that is in the map; anything else does nothing.
    void RemoveCadObject(const std::shared_ptr<CadObject>& object);

    // Observes a collection: its items join the document and follow its add and remove events.
    void RegisterCollection(IObservableCadCollection& collection);
    // The nine tables cannot be unregistered.
    void UnregisterCollection(IObservableCadCollection& collection);

    // The header's text (its version), "" without a header.
    std::string ToString() const { return Header ? Header->ToString() : std::string(); }

    // A new storage of the solids, regions and bodies of the map whose modeler data holds at least one
    // byte, in map order; null when there is none. The document is not changed.
    std::shared_ptr<DataStorage::CadFileDataStorage> CreateDataStorage() const;

private:
    void onAdd(CollectionChangedEventArgs& args);
    void onRemove(CollectionChangedEventArgs& args);
    bool isDocumentTable(const CadObject& object) const;

    struct MapEntry {
        std::shared_ptr<CadObject> Object;  // null for the document itself under key 0
    };
    Vexutil::Collections::InsertionOrderedMap<std::uint64_t, MapEntry> objects_;
    Classes::DxfClassCollection classes_{*this};

    template <typename TTable>
    bool bindTable(CadObject& object, std::shared_ptr<TTable>& slot);

    std::shared_ptr<Tables::Collections::AppIdsTable> appIds_;
    std::shared_ptr<Tables::Collections::BlockRecordsTable> blockRecords_;
    std::shared_ptr<Tables::Collections::DimensionStylesTable> dimensionStyles_;
    std::shared_ptr<Tables::Collections::LayersTable> layers_;
    std::shared_ptr<Tables::Collections::LineTypesTable> lineTypes_;
    std::shared_ptr<Tables::Collections::TextStylesTable> textStyles_;
    std::shared_ptr<Tables::Collections::UCSTable> ucss_;
    std::shared_ptr<Tables::Collections::ViewsTable> views_;
    std::shared_ptr<Tables::Collections::VPortsTable> vports_;
    std::shared_ptr<Objects::CadDictionary> rootDictionary_;
    std::shared_ptr<Objects::Collections::DictionaryVariableCollection> dictionaryVariables_;
    std::shared_ptr<Objects::Collections::GroupCollection> groups_;
    std::shared_ptr<Objects::Collections::LayoutCollection> layouts_;
    std::shared_ptr<Objects::Collections::ScaleCollection> scales_;
    std::shared_ptr<Objects::Collections::MLineStyleCollection> mlineStyles_;
    std::shared_ptr<Objects::Collections::MLeaderStyleCollection> mleaderStyles_;
    std::shared_ptr<Objects::Collections::ImageDefinitionCollection> imageDefinitions_;
    std::shared_ptr<Objects::Collections::PdfDefinitionCollection> pdfDefinitions_;
    std::shared_ptr<Objects::Collections::ColorCollection> colors_;
    std::shared_ptr<Objects::Collections::MaterialCollection> materials_;
    std::shared_ptr<Objects::Collections::TableStyleCollection> tableStyles_;
};

}  // namespace Draftel
