#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/MLine.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Exceptions.h"
#include "draftel/INamedCadObject.h"
#include "draftel/Objects/Collections/MLineStyleCollection.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/TextStylesTable.h"

using namespace Draftel;
using Entities::Entity;

namespace {

// One entity reference to a named entry of a document collection, with what the rule allows it.
struct ReferenceRow {
    const char* label;
    std::function<std::shared_ptr<Entity>()> makeEntity;
    std::function<std::shared_ptr<CadObject>(const Entity&)> get;
    std::function<void(Entity&, std::shared_ptr<CadObject>)> set;
    std::function<std::shared_ptr<CadObject>(const std::string&)> makeEntry;
    // The document's entry of the name, or null.
    std::function<std::shared_ptr<CadObject>(const CadDocument&, const std::string&)> documentEntry;
    // How many users the document's collection records for the name.
    std::function<std::size_t(const CadDocument&, const std::string&)> users;
    std::string defaultName;
    std::string noneMessage;
};

std::string nameOf(const std::shared_ptr<CadObject>& object) {
    return dynamic_cast<const INamedCadObject&>(*object).Name();
}

template <typename TEntity, typename TEntry>
ReferenceRow textStyleRow(const char* label) {
    return {
        label,
        [] { return std::make_shared<TEntity>(); },
        [](const Entity& e) -> std::shared_ptr<CadObject> { return static_cast<const TEntity&>(e).Style(); },
        [](Entity& e, std::shared_ptr<CadObject> v) {
            static_cast<TEntity&>(e).SetStyle(std::static_pointer_cast<TEntry>(std::move(v)));
        },
        [](const std::string& name) -> std::shared_ptr<CadObject> { return std::make_shared<TEntry>(name); },
        [](const CadDocument& d, const std::string& name) -> std::shared_ptr<CadObject> {
            std::shared_ptr<TEntry> entry;
            d.TextStyles()->TryGetValue(name, entry);
            return entry;
        },
        [](const CadDocument& d, const std::string& name) { return d.TextStyles()->ReferenceCount(name); },
        "Standard",
        "Value cannot be null.",
    };
}

std::vector<ReferenceRow> rows() {
    using Objects::MLineStyle;
    return {
        textStyleRow<Entities::TextEntity, Tables::TextStyle>("TextEntity.Style"),
        textStyleRow<Entities::MText, Tables::TextStyle>("MText.Style"),
        {
            "MLine.Style",
            [] { return std::make_shared<Entities::MLine>(); },
            [](const Entity& e) -> std::shared_ptr<CadObject> { return static_cast<const Entities::MLine&>(e).Style(); },
            [](Entity& e, std::shared_ptr<CadObject> v) {
                static_cast<Entities::MLine&>(e).SetStyle(std::static_pointer_cast<MLineStyle>(std::move(v)));
            },
            [](const std::string& name) -> std::shared_ptr<CadObject> { return std::make_shared<MLineStyle>(name); },
            [](const CadDocument& d, const std::string& name) -> std::shared_ptr<CadObject> {
                return d.MLineStyles()->Dictionary()->GetEntry<MLineStyle>(name);
            },
            [](const CadDocument& d, const std::string& name) { return d.MLineStyles()->ReferenceCount(name); },
            "Standard",
            "Multi line style cannot be null",
        },
    };
}

TEST(StyleReferenceRule, SetAttachCloneDetach) {
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.label);
        CadDocument document;
        const auto entity = row.makeEntity();

        // Free: a private object of the default name.
        const auto initial = row.get(*entity);
        ASSERT_NE(initial, nullptr);
        EXPECT_EQ(nameOf(initial), row.defaultName);
        EXPECT_EQ(initial->Document(), nullptr);
        EXPECT_RAISES(ArgumentNullException, row.set(*entity, nullptr), row.noneMessage);
        EXPECT_EQ(row.get(*entity), initial);

        // Attached: the document's own entry, with the entity recorded as its user (the document's
        // own records may use the default entry already).
        const std::size_t otherUsers = row.users(document, row.defaultName);
        document.ModelSpace()->Entities().Add(entity);
        const auto standard = row.documentEntry(document, row.defaultName);
        ASSERT_NE(standard, nullptr);
        EXPECT_EQ(row.get(*entity), standard);
        EXPECT_EQ(row.users(document, row.defaultName), otherUsers + 1);

        // A new name joins the collection as the very object; a second object of that name does not.
        const auto fresh = row.makeEntry("Fresh");
        row.set(*entity, fresh);
        EXPECT_EQ(row.get(*entity), fresh);
        EXPECT_EQ(row.documentEntry(document, "Fresh"), fresh);
        EXPECT_EQ(fresh->Document(), &document);
        row.set(*entity, row.makeEntry("FRESH"));
        EXPECT_EQ(row.get(*entity), fresh);
        EXPECT_EQ(row.documentEntry(document, "Fresh"), fresh);
        EXPECT_EQ(row.users(document, "Fresh"), 1u);
        EXPECT_EQ(row.users(document, row.defaultName), otherUsers);

        // A clone holds a private copy.
        const auto copy = CloneTyped(*entity);
        const auto copied = row.get(*copy);
        EXPECT_NE(copied, fresh);
        EXPECT_EQ(nameOf(copied), "Fresh");
        EXPECT_EQ(copied->Document(), nullptr);

        // Detached: a private copy again, and the collection no longer counts the entity.
        document.ModelSpace()->Entities().Remove(entity);
        const auto detached = row.get(*entity);
        EXPECT_NE(detached, fresh);
        EXPECT_EQ(nameOf(detached), "Fresh");
        EXPECT_EQ(detached->Document(), nullptr);
        EXPECT_EQ(row.users(document, "Fresh"), 0u);
        EXPECT_EQ(row.documentEntry(document, "Fresh"), fresh);
    }
}

}  // namespace
