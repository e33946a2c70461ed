#include "draftel/dwg/builders/CadDocumentBuilder.h"

#include "draftel/Entities/Entity.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/TableEntry.h"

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
    filingMap(*cadTemplate).TryAdd(cadTemplate->CadObject()->Handle(), cadTemplate);
}

CadDocumentBuilder::TemplateMap& CadDocumentBuilder::filingMap(const Templates::CadTemplate& cadTemplate) {
    TemplateMap*& filing = filingByType_[&typeid(cadTemplate)];
    if (filing) return *filing;
    if (dynamic_cast<const ICadDictionaryTemplate*>(&cadTemplate)) {
        filing = &dictionaryTemplates_;
    } else if (dynamic_cast<const ICadTableTemplate*>(&cadTemplate)) {
        filing = &tableTemplates_;
    } else if (dynamic_cast<const ICadTableEntryTemplate*>(&cadTemplate)) {
        filing = &tableEntryTemplates_;
    } else {
        filing = &cadObjectsTemplates_;
    }
    return *filing;
}

void CadDocumentBuilder::ReserveTemplates(std::size_t count) {
    templatesMap_.Reserve(count);
    cadObjects_.Reserve(count);
    cadObjectsTemplates_.Reserve(count);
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
    for (const auto& cadTemplate : cadObjectsTemplates_.Values()) buildGuarded(cadTemplate);
}

void CadDocumentBuilder::buildGuarded(const TemplatePtr& cadTemplate) {
    if (!Failsafe()) {
        cadTemplate->Build(*this);
        return;
    }
    try {
        cadTemplate->Build(*this);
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
