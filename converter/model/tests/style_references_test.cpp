/*
 * Puts six entity properties that refer to a named entry of a document collection through one
 * shared sequence of checks. Each ReferenceRow wraps a property in functions that deal only in
 * Entity and CadObject, so the single test at the end can drive text styles, dimension styles,
 * multiline styles and scales alike. That test follows one entity from its free state through
 * attaching, renewed assignment, cloning and detaching, and each stage relies on the state the one
 * before has left. Where the properties differ, the row says so in its default name, its message
 * for null and its sharing flag.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/MLine.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/Shape.h"
#include "draftel/Entities/TextEntity.h"
#include "draftel/Entities/Tolerance.h"
#include "draftel/Entities/Viewport.h"
#include "draftel/Exceptions.h"
#include "draftel/INamedCadObject.h"
#include "draftel/Objects/Collections/MLineStyleCollection.h"
#include "draftel/Objects/Collections/ScaleCollection.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"

using namespace Draftel;
using Entities::Entity;

namespace {

// One entity reference to a named entry of a document collection, with what the rule allows it.
struct ReferenceRow {
    const char* label;
    std::function<std::shared_ptr<Entity>()> makeEntity;
    // Returns the held pointer itself, because the test compares objects by identity and not only
    // by name.
    std::function<std::shared_ptr<CadObject>(const Entity&)> get;
    // Casts down without a check, so the object has to be of the row's own entry type, as
    // makeEntry builds it. Null passes through the cast unchanged.
    std::function<void(Entity&, std::shared_ptr<CadObject>)> set;
    std::function<std::shared_ptr<CadObject>(const std::string&)> makeEntry;
    // The document's entry of the name, or null.
    std::function<std::shared_ptr<CadObject>(const CadDocument&, const std::string&)> documentEntry;
    // How many users the document's collection records for the name.
    std::function<std::size_t(const CadDocument&, const std::string&)> users;
    // The entry a new entity holds, or none.
    std::optional<std::string> defaultName;
    // The message refusing none, or none when the reference accepts none.
    std::optional<std::string> noneMessage;
    // A clone and a detached entity share the object instead of holding a copy.
    bool keepsTheObject = false;
};

// The object must not be null, so callers assert that first. An object without a name interface
// makes the reference cast throw std::bad_cast.
std::string nameOf(const std::shared_ptr<CadObject>& object) {
    return dynamic_cast<const INamedCadObject&>(*object).Name();
}

// The accessors are member function pointers given as template arguments, so the lambdas can use
// them without capturing anything. It suits properties whose collection offers TryGetValue and
// whose setter refuses null with the general message; the multiline style and scale rows are
// written out because they look entries up through a dictionary and have other messages.
template <typename TEntity, typename TEntry, auto table, auto get, auto set>
ReferenceRow tableRow(const char* label, std::optional<std::string> defaultName,
                      std::function<std::shared_ptr<TEntry>(const std::string&)> makeEntry, bool keepsTheObject = false) {
    return {
        label,
        [] { return std::make_shared<TEntity>(); },
        [](const Entity& e) -> std::shared_ptr<CadObject> { return (static_cast<const TEntity&>(e).*get)(); },
        [](Entity& e, std::shared_ptr<CadObject> v) {
            (static_cast<TEntity&>(e).*set)(std::static_pointer_cast<TEntry>(std::move(v)));
        },
        [makeEntry](const std::string& name) -> std::shared_ptr<CadObject> { return makeEntry(name); },
        [](const CadDocument& d, const std::string& name) -> std::shared_ptr<CadObject> {
            // The result of TryGetValue is not looked at: the pointer starts as null, which is
            // what the caller expects for a name without an entry.
            std::shared_ptr<TEntry> entry;
            ((d.*table)())->TryGetValue(name, entry);
            return entry;
        },
        [](const CadDocument& d, const std::string& name) { return ((d.*table)())->ReferenceCount(name); },
        std::move(defaultName),
        "Value cannot be null.",
        keepsTheObject,
    };
}

std::shared_ptr<Tables::TextStyle> textStyle(const std::string& name) { return std::make_shared<Tables::TextStyle>(name); }

// Entries for the Shape row carry the IsShape flag, which sets them apart from the text styles the
// other rows make.
std::shared_ptr<Tables::TextStyle> shapeFileStyle(const std::string& name) {
    auto style = std::make_shared<Tables::TextStyle>(name);
    style->SetFlags(Tables::StyleFlags::IsShape);
    return style;
}

std::vector<ReferenceRow> rows() {
    using Objects::MLineStyle;
    using Entities::MText;
    using Entities::Shape;
    using Entities::TextEntity;
    using Entities::Tolerance;
    using Tables::DimensionStyle;
    using Tables::TextStyle;
    // Shape and Viewport start without an entry, so they have no default name. Viewport alone also
    // accepts null and therefore has no message, and Tolerance alone shares its object with
    // clones.
    return {
        tableRow<TextEntity, TextStyle, &CadDocument::TextStyles, &TextEntity::Style, &TextEntity::SetStyle>(
            "TextEntity.Style", "Standard", textStyle),
        tableRow<MText, TextStyle, &CadDocument::TextStyles, &MText::Style, &MText::SetStyle>("MText.Style", "Standard",
                                                                                           textStyle),
        tableRow<Shape, TextStyle, &CadDocument::TextStyles, &Shape::ShapeStyle, &Shape::SetShapeStyle>(
            "Shape.ShapeStyle", std::nullopt, shapeFileStyle),
        tableRow<Tolerance, DimensionStyle, &CadDocument::DimensionStyles, &Tolerance::Style, &Tolerance::SetStyle>(
            "Tolerance.Style", "Standard", [](const std::string& name) { return std::make_shared<DimensionStyle>(name); },
            true),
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
        {
            "Viewport.Scale",
            [] { return std::make_shared<Entities::Viewport>(); },
            [](const Entity& e) -> std::shared_ptr<CadObject> { return static_cast<const Entities::Viewport&>(e).Scale(); },
            [](Entity& e, std::shared_ptr<CadObject> v) {
                static_cast<Entities::Viewport&>(e).SetScale(std::static_pointer_cast<Objects::Scale>(std::move(v)));
            },
            [](const std::string& name) -> std::shared_ptr<CadObject> {
                // The test looks only at the name and identity of the scale, so the two numbers do
                // not affect the outcome.
                return std::make_shared<Objects::Scale>(name, 1, 3);
            },
            [](const CadDocument& d, const std::string& name) -> std::shared_ptr<CadObject> {
                return d.Scales()->Dictionary()->GetEntry<Objects::Scale>(name);
            },
            [](const CadDocument& d, const std::string& name) { return d.Scales()->ReferenceCount(name); },
            std::nullopt,
            std::nullopt,
        },
    };
}

TEST(StyleReferenceRule, SetAttachCloneDetach) {
    // A new document for each row keeps the user counts and the entry named Fresh from carrying
    // over to the next row.
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.label);
        CadDocument document;
        const auto entity = row.makeEntity();

        // Free: a private object of the default name, or none.
        const auto initial = row.get(*entity);
        if (row.defaultName) {
            ASSERT_NE(initial, nullptr);
            EXPECT_EQ(nameOf(initial), *row.defaultName);
            EXPECT_EQ(initial->Document(), nullptr);
        } else {
            EXPECT_EQ(initial, nullptr);
        }
        if (row.noneMessage) {
            EXPECT_RAISES(ArgumentNullException, row.set(*entity, nullptr), *row.noneMessage);
            // A refused null must leave the former entry in place. For a Shape that is null both
            // before and after, so the setter refuses null even though the property starts out
            // that way.
            EXPECT_EQ(row.get(*entity), initial);
        } else {
            row.set(*entity, nullptr);
            EXPECT_EQ(row.get(*entity), nullptr);
        }

        // Attached: the document's own entry, with the entity recorded as its user (the document's
        // own records may use the default entry already).
        const std::string defaultName = row.defaultName.value_or("");
        // The count is taken before the entity joins, so the later checks can compare against it
        // instead of assuming zero. Rows without a default name ask for the empty name, and for
        // them the number is only compared with itself at the end of the assignments.
        const std::size_t otherUsers = row.users(document, defaultName);
        document.ModelSpace()->Entities().Add(entity);
        if (row.defaultName) {
            const auto standard = row.documentEntry(document, defaultName);
            ASSERT_NE(standard, nullptr);
            // Joining the document swaps the entity's private object for the document's entry of
            // the same name.
            EXPECT_EQ(row.get(*entity), standard);
            EXPECT_EQ(row.users(document, defaultName), otherUsers + 1);
        }

        // A new name joins the collection as the very object; a second object of that name does not.
        const auto fresh = row.makeEntry("Fresh");
        // The entity is already in the document, so assigning an unknown entry also adds that
        // entry to the collection and gives it the document.
        row.set(*entity, fresh);
        EXPECT_EQ(row.get(*entity), fresh);
        EXPECT_EQ(row.documentEntry(document, "Fresh"), fresh);
        EXPECT_EQ(fresh->Document(), &document);
        row.set(*entity, row.makeEntry("FRESH"));
        // FRESH differs from Fresh only in letter case, so the name counts as taken and the entity
        // keeps the entry that was there first; the object just passed in is dropped.
        EXPECT_EQ(row.get(*entity), fresh);
        EXPECT_EQ(row.documentEntry(document, "Fresh"), fresh);
        // Two assignments that end at the same entry record the entity once, not twice.
        EXPECT_EQ(row.users(document, "Fresh"), 1u);
        // Moving to another entry has to give up the old registration, which brings the default
        // entry back to its earlier count.
        EXPECT_EQ(row.users(document, defaultName), otherUsers);

        // A clone holds a private copy (or shares the object).
        const auto copy = CloneTyped(*entity);
        // The clone is taken while the original is attached, yet it belongs to no document itself,
        // so a copied entry must not point to one either.
        const auto copied = row.get(*copy);
        ASSERT_NE(copied, nullptr);
        if (row.keepsTheObject) {
            EXPECT_EQ(copied, fresh);
        } else {
            EXPECT_NE(copied, fresh);
            EXPECT_EQ(nameOf(copied), "Fresh");
            EXPECT_EQ(copied->Document(), nullptr);
        }

        // Detached: a private copy again (or the same object), and the collection no longer counts
        // the entity as a user.
        document.ModelSpace()->Entities().Remove(entity);
        // The entity was removed while it used Fresh, so it must keep that name through an object
        // of its own instead of falling back to the default.
        const auto detached = row.get(*entity);
        ASSERT_NE(detached, nullptr);
        if (row.keepsTheObject) {
            EXPECT_EQ(detached, fresh);
        } else {
            EXPECT_NE(detached, fresh);
            EXPECT_EQ(nameOf(detached), "Fresh");
            EXPECT_EQ(detached->Document(), nullptr);
        }
        EXPECT_EQ(row.users(document, "Fresh"), 0u);
        // Losing its last user does not remove an entry: the collection still holds the same
        // object with a count of zero.
        EXPECT_EQ(row.documentEntry(document, "Fresh"), fresh);
    }
}

}  // namespace
