#pragma once

#include <memory>
#include <string>

#include "draftel/Tables/Collections/Table.h"
#include "draftel/dwg/builders/CadDocumentBuilder.h"
#include "draftel/dwg/templates/CadTemplate.h"

namespace Draftel::IO::Templates {

// The template of a table entry: only the common references.
template <typename T>
class CadTableEntryTemplate : public CadTemplateT<T>, public ICadTableEntryTemplate {
public:
    explicit CadTableEntryTemplate(std::shared_ptr<T> entry) : CadTemplateT<T>(std::move(entry)) {}
    std::string Type() const override { return this->CadObject()->ObjectName(); }
    std::string Name() const override { return this->Object()->Name(); }
};

// The template of a table control object: the table and the handles of its entries.
template <typename T>
class CadTableTemplate : public CadTemplateT<Tables::Collections::Table<T>>, public ICadTableTemplate {
public:
    using TableType = Tables::Collections::Table<T>;

    explicit CadTableTemplate(std::shared_ptr<TableType> table) : CadTemplateT<TableType>(std::move(table)) {}

    HandleSet Entries;
    const HandleSet& EntryHandles() const override { return Entries; }

protected:
    void build(CadDocumentBuilder& builder) override {
        CadTemplate::build(builder);
        for (const std::uint64_t handle : Entries) addEntry(builder, handle);
    }

    // Adds the entry under the handle; a refused entry is an Error and the next one follows.
    void addEntry(CadDocumentBuilder& builder, std::uint64_t handle) {
        std::shared_ptr<T> entry;
        if (!builder.TryGetCadObject(handle, entry)) return;
        const auto table = this->Object();
        try {
            table->Add(entry);
        } catch (const Draftel::Exception&) {
            std::shared_ptr<T> present;
            if (table->TryGetValue(entry->Name(), present) && present != entry) {
                builder.Notify(std::string("[") + Tables::Collections::TableClassInfo().SubclassMarker + "] the entry " + entry->Name() + " already exists",
                               NotificationType::Error, std::current_exception());
            } else {
                builder.Notify("Error adding the entry [handle : " + std::to_string(handle) + "] [type : " +
                                   T::StaticTypeInfo().FullName + "]",
                               NotificationType::Error, std::current_exception());
            }
        }
    }
};

}  // namespace Draftel::IO::Templates
