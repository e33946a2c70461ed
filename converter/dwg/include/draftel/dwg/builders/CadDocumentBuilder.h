#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "draftel/ACadVersion.h"
#include "draftel/CadDocument.h"
#include "draftel/DataStorage/CadFileDataStorage.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Entities/UnknownEntity.h"
#include "draftel/Exceptions.h"
#include "draftel/Notification.h"
#include "draftel/Objects/UnknownNonGraphicalObject.h"
#include "draftel/Tables/Collections/AppIdsTable.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/Tables/Collections/UCSTable.h"
#include "draftel/Tables/Collections/VPortsTable.h"
#include "draftel/Tables/Collections/ViewsTable.h"
#include "draftel/io/NotificationEvent.h"
#include "draftel/dwg/templates/CadEntityTemplate.h"
#include "draftel/dwg/templates/CadTemplate.h"
#include "draftel/util/InsertionOrderedMap.h"

namespace Draftel::IO {

// A template's progress: the stage and what the template tells of its object.
struct TemplateProgressEventArgs {
    ReadStage Stage;
    CadObjectData Current;
};
using TemplateProgressEvent = SenderEvent<TemplateProgressEventArgs>;

// Decodes one entity's proxy-graphics block. The decoder lives with the proxy-graphics code of the
// DXF library, which sits above this one, so the caller of the reader hands it in. `owner` names the
// entity in the decoder's own notifications.
using ProxyGraphicsDecoder =
    std::function<Entities::Entity::ProxyGeometryList(std::span<const std::uint8_t> data, const std::string& owner)>;

// The second reading pass: files the template of every object read under its handle, answers the
// lookups of the templates and resolves everything into the document in a fixed order.
class CadDocumentBuilder {
public:
    using TemplatePtr = std::shared_ptr<Templates::CadTemplate>;

    CadDocumentBuilder(ACadVersion version, CadDocument& document);
    virtual ~CadDocumentBuilder() = default;
    CadDocumentBuilder(const CadDocumentBuilder&) = delete;
    CadDocumentBuilder& operator=(const CadDocumentBuilder&) = delete;

    CadDocument& DocumentToBuild;
    const ACadVersion Version;
    // The highest handle filed so far; only ever raised.
    std::uint64_t InitialHandSeed = 0;

    // The tables read from the control objects; a table the file lacks stays the empty one made here.
    std::shared_ptr<Tables::Collections::AppIdsTable> AppIds;
    std::shared_ptr<Tables::Collections::BlockRecordsTable> BlockRecords;
    std::shared_ptr<Tables::Collections::DimensionStylesTable> DimensionStyles;
    std::shared_ptr<Tables::Collections::LayersTable> Layers;
    std::shared_ptr<Tables::Collections::LineTypesTable> LineTypesTable;
    std::shared_ptr<Tables::Collections::TextStylesTable> TextStyles;
    std::shared_ptr<Tables::Collections::UCSTable> UCSs;
    std::shared_ptr<Tables::Collections::ViewsTable> Views;
    std::shared_ptr<Tables::Collections::VPortsTable> VPorts;

    // Listeners are called in the order added, with the builder as sender.
    NotificationEvent OnNotification;
    TemplateProgressEvent OnProgress;

    virtual bool IgnoreProxyGraphics() const = 0;
    virtual bool KeepUnknownEntities() const = 0;
    virtual bool KeepUnknownNonGraphicalObjects() const = 0;
    // When on, a template whose build fails costs only its own object (an Error notification); when
    // off, the failure ends the build.
    virtual bool Failsafe() const = 0;

    // Decodes proxy graphics while entity templates are built; without one no graphics are decoded.
    ProxyGraphicsDecoder DecodeProxyGraphics;

    // Files a template under its object's handle (or keeps it for createMissingHandles).
    void AddTemplate(const TemplatePtr& cadTemplate);

    // The table-entry templates, then every other object template, in filing order.
    virtual void BuildDocument();

    void RegisterTables();
    void BuildTables();
    void BuildTable(CadObject& table);
    void buildDictionaries();
    void createMissingHandles();

    void Notify(const std::string& message, NotificationType type, std::exception_ptr exception = nullptr);
    void NotifyProgress(ReadStage stage, const Templates::CadTemplate& cadTemplate);

    // The object read under the handle when it is a T; unknown objects count only while they are kept.
    template <typename T>
    bool TryGetCadObject(std::optional<std::uint64_t> handle, std::shared_ptr<T>& value) const;

    // The template filed under the handle when it is a T.
    template <typename T>
    bool TryGetObjectTemplate(std::optional<std::uint64_t> handle, std::shared_ptr<T>& value) const;

    // The template filed under the handle, or null; a template of another kind is an
    // InvalidOperationException.
    template <typename T>
    std::shared_ptr<T> GetObjectTemplate(std::uint64_t handle) const;

    // The entry of that name (ignoring case) in the builder's table of T's kind.
    template <typename T>
    bool TryGetTableEntry(const std::string& name, std::shared_ptr<T>& value) const;

    // A handle whose entity template was let go once built still counts as filed.
    bool HasTemplate(std::uint64_t handle) const { return templatesMap_.Contains(handle); }

    // The entity filed under the handle and its R13 to R2000 chain link, whether its template is
    // still filed or was let go once built. False when the handle names no entity template.
    bool TryGetEntityLink(std::uint64_t handle, std::shared_ptr<Entities::Entity>& entity,
                          std::optional<std::uint64_t>& next) const;
    // TryGetTableEntry for line types, remembering the last one found: entities name the same few.
    bool TryGetLineType(std::string_view name, std::shared_ptr<Tables::LineType>& value);
    // The entity template filed under the handle, or null (also once it was let go after its build).
    Templates::CadEntityTemplate* FiledEntityTemplate(std::uint64_t handle) const;
    // Builds at once the template of an entity its record has just taken, when the template holds
    // nothing that waits for the rest of the drawing, and lets the template go: the template is
    // then gone before the following entities are filed in the document.
    void BuildJoinedEntity(Templates::CadEntityTemplate& entityTemplate);
    // Room for the templates and objects of `count` records, once the reader knows how many the file has.
    void ReserveTemplates(std::size_t count);

    // The data storage read from the drawing, or null; set by the data-storage section reader.
    std::shared_ptr<DataStorage::CadFileDataStorage> DataStorage;
    // Gives every solid, region and body named by a stored record that record's modeler data, in
    // place of what its object record held; a record naming no such object is a Warning.
    void BuildDataStorage();

    // The chain links of entity records whose kind has no reader yet, so that the R13 to R2000 entity
    // chains walk over them; such entities are not part of the document.
    void AddUnreadEntityLink(std::uint64_t handle, std::optional<std::uint64_t> next) { unreadEntityLinks_[handle] = next; }
    const std::optional<std::uint64_t>* UnreadEntityLink(std::uint64_t handle) const {
        const auto found = unreadEntityLinks_.find(handle);
        return found != unreadEntityLinks_.end() ? &found->second : nullptr;
    }

protected:
    // Every filed template by handle, and each in the one map of its kind.
    using TemplateMap = Vexutil::Collections::InsertionOrderedMap<std::uint64_t, TemplatePtr>;
    const TemplateMap& tableEntryTemplates() const { return tableEntryTemplates_; }
    const std::vector<TemplatePtr>& cadObjectsTemplates() const { return cadObjectsTemplates_; }

private:
    bool addToMap(const TemplatePtr& cadTemplate);
    // The map a template of this kind is filed in, decided once per template class; null for the
    // templates of every other object, which are only listed in filing order.
    TemplateMap* filingMap(const Templates::CadTemplate& cadTemplate);
    // True when the build finished without an exception.
    bool buildGuarded(const TemplatePtr& cadTemplate);
    // Lets go of a built entity template, keeping only what later lookups ask of it.
    void releaseBuiltEntity(const TemplatePtr& cadTemplate);
    void leaveOut(const std::shared_ptr<CadObject>& object);
    template <typename TTable>
    void forEachTable(TTable&& action);

    Vexutil::Collections::InsertionOrderedMap<std::uint64_t, std::shared_ptr<CadObject>> cadObjects_;
    TemplateMap templatesMap_;
    TemplateMap dictionaryTemplates_;
    TemplateMap tableTemplates_;
    TemplateMap tableEntryTemplates_;
    std::vector<TemplatePtr> cadObjectsTemplates_;
    std::vector<TemplatePtr> unassignedObjects_;
    std::unordered_map<std::uint64_t, std::optional<std::uint64_t>> unreadEntityLinks_;
    // The chain links of built entities whose templates were let go (only those that had one).
    std::unordered_map<std::uint64_t, std::uint64_t> releasedEntityLinks_;
    // Still the table's record of its name while the table owns it: a table keys records by name.
    std::shared_ptr<Tables::LineType> lastLineType_;
    // Keyed by the template's dynamic type: the marker casts are the same for every template of a class.
    std::unordered_map<const std::type_info*, TemplateMap*> filingByType_;
};

template <typename T>
bool CadDocumentBuilder::TryGetCadObject(std::optional<std::uint64_t> handle, std::shared_ptr<T>& value) const {
    value.reset();
    if (!handle || *handle == 0) return false;
    const auto* found = cadObjects_.Find(*handle);
    if (!found || !*found) return false;
    const ClassInfo& type = (*found)->TypeInfo();
    if (&type == &Entities::UnknownEntity::StaticTypeInfo() && !KeepUnknownEntities()) return false;
    if (&type == &Objects::UnknownNonGraphicalObject::StaticTypeInfo() && !KeepUnknownNonGraphicalObjects()) return false;
    value = std::dynamic_pointer_cast<T>(*found);
    return value != nullptr;
}

template <typename T>
bool CadDocumentBuilder::TryGetObjectTemplate(std::optional<std::uint64_t> handle, std::shared_ptr<T>& value) const {
    value.reset();
    if (!handle || *handle == 0) return false;
    const auto* found = templatesMap_.Find(*handle);
    if (!found || !*found) return false;
    value = std::dynamic_pointer_cast<T>(*found);
    return value != nullptr;
}

template <typename T>
std::shared_ptr<T> CadDocumentBuilder::GetObjectTemplate(std::uint64_t handle) const {
    const auto* found = templatesMap_.Find(handle);
    if (!found || !*found) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(*found);
    if (!typed) {
        throw InvalidOperationException("The template with handle " + std::to_string(handle) +
                                        " is not of the kind asked for");
    }
    return typed;
}

template <typename T>
bool CadDocumentBuilder::TryGetTableEntry(const std::string& name, std::shared_ptr<T>& value) const {
    value.reset();
    if (name.empty()) return false;
    auto lookIn = [&](const auto& table) {
        if constexpr (std::is_same_v<typename std::decay_t<decltype(*table)>::EntryPtr, std::shared_ptr<T>>) {
            return table && table->TryGetValue(name, value);
        } else {
            return false;
        }
    };
    return lookIn(AppIds) || lookIn(Layers) || lookIn(LineTypesTable) || lookIn(UCSs) || lookIn(Views) ||
           lookIn(DimensionStyles) || lookIn(TextStyles) || lookIn(VPorts) || lookIn(BlockRecords);
}

}  // namespace Draftel::IO

namespace Draftel::IO::Templates {

template <typename T>
bool CadTemplate::getTableReference(CadDocumentBuilder& builder, std::optional<std::uint64_t> handle,
                                    const std::string& name, std::shared_ptr<T>& entry) {
    if (builder.TryGetCadObject(handle, entry)) return true;
    if (builder.TryGetTableEntry(name, entry)) return true;
    if (!name.empty() || (handle && *handle != 0)) {
        builder.Notify(T::StaticTypeInfo().ShortName() + " table reference with handle: " +
                           (handle ? std::to_string(*handle) : std::string()) + " | name: " + name + " not found for " +
                           CadObject()->TypeInfo().ShortName() + " with handle " + std::to_string(CadObject()->Handle()),
                       NotificationType::Warning);
    }
    return false;
}

}  // namespace Draftel::IO::Templates

namespace Draftel::IO::Templates {

template <typename T>
std::vector<std::shared_ptr<T>> CadTemplate::getEntitiesCollection(CadDocumentBuilder& builder, std::uint64_t first,
                                                                   std::uint64_t end) {
    std::vector<std::shared_ptr<T>> entities;
    std::unordered_set<std::uint64_t> seen;
    std::uint64_t handle = first;
    bool leading = true;
    while (true) {
        if (!seen.insert(handle).second) {
            builder.Notify("Entity chain from handle " + std::to_string(first) + " loops back to handle " +
                               std::to_string(handle) + "; the walk stops there",
                           NotificationType::Warning);
            break;
        }
        std::shared_ptr<Entities::Entity> entity;
        std::optional<std::uint64_t> next;
        const bool isEntity = builder.TryGetEntityLink(handle, entity, next);
        if (!isEntity && builder.HasTemplate(handle)) {
            // One damaged link must not cost the rest of the drawing: the walk ends here.
            builder.Notify("Entity chain handle " + std::to_string(handle) + " does not name an entity; the walk stops there",
                           NotificationType::Warning);
            break;
        }
        if (isEntity) {
            if (auto typed = std::dynamic_pointer_cast<T>(entity)) {
                entities.push_back(std::move(typed));
            } else {
                builder.Notify("Entity chain handle " + std::to_string(handle) + " names a " + entity->ObjectName() +
                                   " where a " + T::StaticTypeInfo().ShortName() + " was expected; the walk stops there",
                               NotificationType::Warning);
                break;
            }
            if (entity->Handle() == end) break;
            handle = next ? *next : entity->Handle() + 1;
        } else if (const auto* link = builder.UnreadEntityLink(handle)) {
            // An entity of a kind without a reader yet: the walk steps over it.
            if (handle == end) break;
            handle = *link ? **link : handle + 1;
        } else if (leading) {
            builder.Notify("Leading entity with handle " + std::to_string(first) + " not found.", NotificationType::Warning);
            handle = end;
        } else {
            break;
        }
        leading = false;
    }
    return entities;
}

}  // namespace Draftel::IO::Templates
