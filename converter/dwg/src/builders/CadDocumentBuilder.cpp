#include "draftel/dwg/builders/CadDocumentBuilder.h"

#include "draftel/Entities/Entity.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/TableEntry.h"
#include "draftel/util/CaseInsensitive.h"

namespace Draftel::IO {

using Templates::ICadDictionaryTemplate;
using Templates::ICadTableEntryTemplate;
using Templates::ICadTableTemplate;

CadDocumentBuilder::CadDocumentBuilder(ACadVersion version, CadDocument& document)
    : DocumentToBuild(document),
      Version(version),
      AppIds(std::make_shared<Tables::Collections::AppIdsTable>()),
      BlockRecords(std::make_shared<Tables::Collections::BlockRecordsTable>()),
      DimensionStyles(std::make_shared<Tables::Collections::DimensionStylesTable>()),
      Layers(std::make_shared<Tables::Collections::LayersTable>()),
      LineTypesTable(std::make_shared<Tables::Collections::LineTypesTable>()),
      TextStyles(std::make_shared<Tables::Collections::TextStylesTable>()),
      UCSs(std::make_shared<Tables::Collections::UCSTable>()),
      Views(std::make_shared<Tables::Collections::ViewsTable>()),
      VPorts(std::make_shared<Tables::Collections::VPortsTable>()) {}

void CadDocumentBuilder::AddTemplate(const TemplatePtr& cadTemplate) {
    NotifyProgress(ReadStage::Read, *cadTemplate);
    if (!addToMap(cadTemplate)) return;
    // addToMap refuses a handle filed before, so each template is listed once.
    if (TemplateMap* filing = filingMap(*cadTemplate)) {
        filing->TryAdd(cadTemplate->CadObject()->Handle(), cadTemplate);
    } else {
        if (auto* entityTemplate = dynamic_cast<Templates::CadEntityTemplate*>(cadTemplate.get())) {
            entityTemplate->ListPosition = static_cast<std::uint32_t>(cadObjectsTemplates_.size());
        }
        cadObjectsTemplates_.push_back(cadTemplate);
    }
}

CadDocumentBuilder::TemplateMap* CadDocumentBuilder::filingMap(const Templates::CadTemplate& cadTemplate) {
    const auto known = filingByType_.find(&typeid(cadTemplate));
    if (known != filingByType_.end()) return known->second;
    TemplateMap* filing = nullptr;
    if (dynamic_cast<const ICadDictionaryTemplate*>(&cadTemplate)) {
        filing = &dictionaryTemplates_;
    } else if (dynamic_cast<const ICadTableTemplate*>(&cadTemplate)) {
        filing = &tableTemplates_;
    } else if (dynamic_cast<const ICadTableEntryTemplate*>(&cadTemplate)) {
        filing = &tableEntryTemplates_;
    }
    filingByType_.emplace(&typeid(cadTemplate), filing);
    return filing;
}

void CadDocumentBuilder::ReserveTemplates(std::size_t count) {
    templatesMap_.Reserve(count);
    cadObjects_.Reserve(count);
    cadObjectsTemplates_.reserve(count);
    DocumentToBuild.ReserveObjects(count);
}

bool CadDocumentBuilder::addToMap(const TemplatePtr& cadTemplate) {
    CadObject& object = *cadTemplate->CadObject();
    const std::uint64_t handle = object.Handle();
    if (handle == 0) {
        unassignedObjects_.push_back(cadTemplate);
        return false;
    }
    if (templatesMap_.Contains(handle)) {
        Notify("Repeated handle found " + std::to_string(handle) + ".", NotificationType::Warning);
        object.SetHandle(0);
        unassignedObjects_.push_back(cadTemplate);
        return false;
    }
    if (handle > InitialHandSeed) InitialHandSeed = handle;
    templatesMap_.TryAdd(handle, cadTemplate);
    cadObjects_.TryAdd(handle, cadTemplate->CadObject());
    return true;
}

void CadDocumentBuilder::createMissingHandles() {
    std::vector<TemplatePtr> pending;
    pending.swap(unassignedObjects_);
    for (const auto& cadTemplate : pending) {
        cadTemplate->CadObject()->SetHandle(InitialHandSeed + 1);
        AddTemplate(cadTemplate);
    }
}

template <typename TAction>
void CadDocumentBuilder::forEachTable(TAction&& action) {
    action(*AppIds);
    action(*TextStyles);
    action(*LineTypesTable);
    action(*Layers);
    action(*UCSs);
    action(*Views);
    action(*BlockRecords);
    action(*DimensionStyles);
    action(*VPorts);
}

void CadDocumentBuilder::RegisterTables() {
    forEachTable([this](auto& table) { DocumentToBuild.RegisterCollection(table); });
}

void CadDocumentBuilder::BuildTables() {
    forEachTable([this](auto& table) { BuildTable(table); });
}

void CadDocumentBuilder::BuildTable(CadObject& table) {
    if (const auto* found = tableTemplates_.Find(table.Handle())) {
        buildGuarded(*found);
    } else {
        Notify("Table " + table.ObjectName() + " not found in the document", NotificationType::Warning);
    }
}

void CadDocumentBuilder::buildDictionaries() {
    for (const auto& cadTemplate : dictionaryTemplates_.Values()) buildGuarded(cadTemplate);

    if (!DocumentToBuild.RootDictionary()) {
        std::vector<std::shared_ptr<Objects::CadDictionary>> candidates;
        for (const auto& cadTemplate : dictionaryTemplates_.Values()) {
            auto dictionary = std::dynamic_pointer_cast<Objects::CadDictionary>(cadTemplate->CadObject());
            if (dictionary && dictionary->Owner() == nullptr) candidates.push_back(dictionary);
        }
        if (candidates.size() == 1) {
            candidates.front()->SetOwner(&DocumentToBuild);
            DocumentToBuild.SetRootDictionary(candidates.front());
            DocumentToBuild.RegisterCollection(*candidates.front());
        } else {
            Notify("The root dictionary could not be found.", NotificationType::Warning);
        }
    }
    DocumentToBuild.UpdateCollections(true, false);
}

void CadDocumentBuilder::BuildDocument() {
    for (const auto& cadTemplate : tableEntryTemplates_.Values()) buildGuarded(cadTemplate);
    // Entity templates are most of what reading leaves behind; each goes as soon as it is built, so
    // that they are not all held while the built objects take up their references.
    // The list is walked by position: a template filed while others are built is not built here.
    // Each is taken out of the list as it is built (a second build of the document finds only the
    // ones a failure left unbuilt, as every built template would do nothing again).
    const std::size_t count = cadObjectsTemplates_.size();
    for (std::size_t at = 0; at < count; ++at) {
        const TemplatePtr cadTemplate = std::move(cadObjectsTemplates_[at]);
        if (!cadTemplate) continue;
        if (buildGuarded(cadTemplate)) releaseBuiltEntity(cadTemplate);
    }
}

bool CadDocumentBuilder::TryGetEntityLink(std::uint64_t handle, std::shared_ptr<Entities::Entity>& entity,
                                          std::optional<std::uint64_t>& next) const {
    entity.reset();
    next.reset();
    const auto* found = templatesMap_.Find(handle);
    if (!found) return false;
    if (*found) {
        const auto* entityTemplate = dynamic_cast<const Templates::CadEntityTemplate*>(found->get());
        if (!entityTemplate) return false;
        entity = entityTemplate->Object();
        next = entityTemplate->NextEntity;
        return true;
    }
    // Let go once built: the object is still filed under the handle.
    const auto* object = cadObjects_.Find(handle);
    if (!object || !*object) return false;
    entity = std::static_pointer_cast<Entities::Entity>(*object);
    if (const auto link = releasedEntityLinks_.find(handle); link != releasedEntityLinks_.end()) next = link->second;
    return true;
}

bool CadDocumentBuilder::TryGetLineType(std::string_view name, std::shared_ptr<Tables::LineType>& value) {
    if (lastLineType_ && LineTypesTable && lastLineType_->Owner() == LineTypesTable.get() &&
        Vexutil::Text::EqualsIgnoreCase(lastLineType_->NameRef(), name)) {
        value = lastLineType_;
        return true;
    }
    if (!TryGetTableEntry(std::string(name), value)) return false;
    lastLineType_ = value;
    return true;
}

void CadDocumentBuilder::BuildJoinedEntity(Templates::CadEntityTemplate& entityTemplate) {
    // Only the plain kinds, whose build adds nothing but the entity's own extended dictionary,
    // reactors, extended data, colour, material and proxy graphics, all filed before any build.
    if (typeid(entityTemplate) != typeid(Templates::CadEntityTemplate) || !entityTemplate.ReferencesTaken ||
        entityTemplate.HasBeenBuilt) {
        return;
    }
    const std::size_t at = entityTemplate.ListPosition;
    if (at >= cadObjectsTemplates_.size() || cadObjectsTemplates_[at].get() != &entityTemplate) return;
    const TemplatePtr cadTemplate = std::move(cadObjectsTemplates_[at]);
    if (buildGuarded(cadTemplate)) releaseBuiltEntity(cadTemplate);
}

Templates::CadEntityTemplate* CadDocumentBuilder::FiledEntityTemplate(std::uint64_t handle) const {
    const auto* found = templatesMap_.Find(handle);
    return found && *found ? dynamic_cast<Templates::CadEntityTemplate*>(found->get()) : nullptr;
}

void CadDocumentBuilder::releaseBuiltEntity(const TemplatePtr& cadTemplate) {
    // Only entity templates: after their build the entity chains and groups ask them for nothing but
    // the entity and its next link. Other kinds (a table's style, for one) are asked for more.
    const auto* entityTemplate = dynamic_cast<const Templates::CadEntityTemplate*>(cadTemplate.get());
    if (!entityTemplate || !entityTemplate->HasBeenBuilt) return;
    const std::uint64_t handle = cadTemplate->CadObject()->Handle();
    TemplatePtr* filed = templatesMap_.Find(handle);
    const std::shared_ptr<CadObject>* object = cadObjects_.Find(handle);
    // A template filed under another handle, or whose object is no longer filed, is left as it is.
    if (!filed || filed->get() != cadTemplate.get() || !object || object->get() != cadTemplate->CadObject().get()) return;
    if (entityTemplate->NextEntity) releasedEntityLinks_.emplace(handle, *entityTemplate->NextEntity);
    *filed = nullptr;
}

bool CadDocumentBuilder::buildGuarded(const TemplatePtr& cadTemplate) {
    if (!Failsafe()) {
        cadTemplate->Build(*this);
        return true;
    }
    try {
        cadTemplate->Build(*this);
        return true;
    } catch (const std::exception& failure) {
        const std::shared_ptr<CadObject> object = cadTemplate->CadObject();
        // Table entries stay as far as they were built: tables only grow, and the records that name an
        // entry would otherwise name one that TABLES no longer holds.
        const bool kept = std::dynamic_pointer_cast<Tables::TableEntry>(object) != nullptr;
        Notify("Could not build " + object->ObjectName() + " with handle: " + std::to_string(object->Handle()) +
                   (kept ? "; it is kept as far as it was built (" : "; it is left out (") + failure.what() + ")",
               NotificationType::Error, std::current_exception());
        if (!kept) leaveOut(object);
    }
    return false;
}

void CadDocumentBuilder::leaveOut(const std::shared_ptr<CadObject>& object) {
    // Templates built later no longer find it.
    cadObjects_.Remove(object->Handle());
    // A half-built object leaves the collection it was already filed in.
    IHandledCadObject* owner = object->Owner();
    if (auto* record = dynamic_cast<Tables::BlockRecord*>(owner)) {
        if (auto entity = std::dynamic_pointer_cast<Entities::Entity>(object)) record->Entities().Remove(entity);
    } else if (auto* dictionary = dynamic_cast<Objects::CadDictionary*>(owner)) {
        if (auto entry = std::dynamic_pointer_cast<Objects::NonGraphicalObject>(object)) {
            for (const auto& key : dictionary->EntryNames()) {
                std::shared_ptr<Objects::NonGraphicalObject> held;
                if (dictionary->TryGetEntry(key, held) && held == entry) {
                    dictionary->Remove(key);
                    break;
                }
            }
        }
    }
}

void CadDocumentBuilder::Notify(const std::string& message, NotificationType type, std::exception_ptr exception) {
    if (!OnNotification.HasHandlers()) return;
    OnNotification.Raise(this, NotificationEventArgs(message, type, std::move(exception)));
}

void CadDocumentBuilder::NotifyProgress(ReadStage stage, const Templates::CadTemplate& cadTemplate) {
    if (!OnProgress.HasHandlers()) return;
    OnProgress.Raise(this, TemplateProgressEventArgs{stage, cadTemplate.GetObjectData()});
}

}  // namespace Draftel::IO
