/*
 * Exercises groups on their own and inside documents: how a group lists entities and registers
 * itself as their reactor, when it refuses an entity, and what leaving a document or cloning does
 * to both sides. The collection tests then cover how a name is given or kept when a group joins a
 * document. A listing and its reactor entry belong together, so the tests look at the group's list
 * and at the entity's reactors. The tests build their own documents and share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Line.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/GroupCollection.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using Entities::Line;
using Objects::Group;

namespace {

// Compares by address and counts repeats, because an entity may hold the same group as reactor
// more than once and the tests depend on the exact number.
std::size_t reactorCount(const CadObject& object, const CadObject& reactor) {
    const auto reactors = object.Reactors();
    return static_cast<std::size_t>(
        std::count_if(reactors.begin(), reactors.end(), [&](const auto& r) { return r.get() == &reactor; }));
}

// Adding the line to model space is what makes it belong to the document; a line that is merely
// constructed belongs to none.
std::shared_ptr<Line> lineIn(CadDocument& document) {
    auto line = std::make_shared<Line>();
    document.ModelSpace()->Entities().Add(line);
    return line;
}

TEST(GroupTest, NewGroupDefaults) {
    const Group group;
    EXPECT_TRUE(group.Selectable);
    EXPECT_EQ(group.Description, "");
    EXPECT_EQ(group.Name(), "");
    EXPECT_TRUE(group.IsUnnamed());
    EXPECT_TRUE(group.Entities().empty());
    EXPECT_EQ(group.ObjectName(), "GROUP");
    EXPECT_EQ(group.SubclassMarker(), "AcDbGroup");
}

TEST(GroupTest, IsUnnamedByName) {
    // A blank name or a star as the very first character means unnamed. " *D1" is named because a
    // space comes before the star.
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"   ", true}, {"*", true}, {"*A12", true}, {"*anything at all", true},
        {"A*B", false}, {"G1", false}, {" *D1", false},
    };
    for (const auto& [name, unnamed] : cases) EXPECT_EQ(Group(name).IsUnnamed(), unnamed) << '"' << name << '"';
}

TEST(GroupTest, AddListsTheEntityAndRegistersAsReactor) {
    auto group = std::make_shared<Group>("G");
    auto line = std::make_shared<Line>();
    group->Add(line);
    // Adding the same line again is not filtered out: it gives a second listing and a second
    // reactor entry.
    group->Add(line);
    ASSERT_EQ(group->Entities().size(), 2u);
    EXPECT_EQ(group->Entities()[0], line);
    EXPECT_EQ(group->Entities()[1], line);
    EXPECT_EQ(reactorCount(*line, *group), 2u);
}

TEST(GroupTest, AddRefusesAnEntityOfAnotherDocument) {
    CadDocument document;
    CadDocument other;
    auto group = std::make_shared<Group>("G");
    document.Groups()->Add(group);
    const auto free = std::make_shared<Line>();
    const auto foreign = lineIn(other);
    // The free line has no document and the foreign one has a different document; a group that
    // sits in a document refuses both.
    for (const auto& entity : {free, foreign}) {
        EXPECT_RAISES(InvalidOperationException, group->Add(entity),
                      "The Group and the entity must belong to the same document.");
        // The check has to come before the registration, otherwise a refused entity would keep a
        // reactor for a group that does not list it.
        EXPECT_TRUE(entity->Reactors().empty());
    }
    EXPECT_TRUE(group->Entities().empty());

    // A free group refuses an entity that belongs to a document.
    auto freeGroup = std::make_shared<Group>("F");
    EXPECT_THROW(freeGroup->Add(lineIn(document)), InvalidOperationException);
}

TEST(GroupTest, DetachingReleasesOneReactorPerListing) {
    CadDocument document;
    auto group = std::make_shared<Group>("G");
    document.Groups()->Add(group);
    auto twice = lineIn(document);
    auto once = lineIn(document);
    group->Add(twice);
    group->Add(twice);
    group->Add(once);
    // The reader may also have registered the group from the file's reactor list.
    once->AddReactor(group);
    ASSERT_EQ(reactorCount(*once, *group), 2u);

    document.Groups()->Remove("G");
    EXPECT_EQ(group->Document(), nullptr);
    EXPECT_TRUE(group->Entities().empty());
    // Two listings release two entries, 2 - 2 = 0. The other line has one listing but two entries,
    // so 2 - 1 = 1 remains; removing all matching reactors at once would fail the next check.
    EXPECT_EQ(reactorCount(*twice, *group), 0u);
    EXPECT_EQ(reactorCount(*once, *group), 1u);
}

TEST(GroupTest, CloneGroupsNothing) {
    auto group = std::make_shared<Group>("G");
    group->Description = "parts";
    group->Selectable = false;
    auto line = std::make_shared<Line>();
    group->Add(line);
    // Name, description and flag are copied but the entity list is not, so the line gains no
    // reactor for the copy and the source keeps its listing.
    const auto copy = CloneTyped(*group);
    EXPECT_EQ(copy->Name(), "G");
    EXPECT_EQ(copy->Description, "parts");
    EXPECT_FALSE(copy->Selectable);
    EXPECT_TRUE(copy->Entities().empty());
    EXPECT_EQ(reactorCount(*line, *copy), 0u);
    EXPECT_EQ(group->Entities().size(), 1u);
}

TEST(GroupCollectionTest, UnnamedGroupsAreNumberedAboveTheHighest) {
    struct Case {
        std::vector<std::string> present;
        std::vector<std::string> expected;
    };
    // The new number is one above the highest found in unnamed names, whatever letter they carry:
    // "*A2" leads to "*D3". In "*X7Y12" the first run of digits counts, giving 8 and not 13. The
    // last case steps past the largest signed 32-bit value, so the next number needs a wider type.
    const Case cases[] = {
        {{}, {"*D1"}},
        {{"*A1", "*A2"}, {"*D3", "*D4"}},
        // Named groups do not count, whatever digits they carry; neither does an unnamed name without
        // digits or with digits past the 32-bit range.
        {{"G99", "*", "*A99999999999", "*X7Y12"}, {"*D8"}},
        {{"*D2147483646"}, {"*D2147483647", "*D2147483648"}},
    };
    for (const auto& c : cases) {
        CadDocument document;
        auto& groups = *document.Groups();
        // Goes straight to the dictionary, past the collection's own Add, so that the names under
        // test are stored exactly as written.
        for (const auto& name : c.present) groups.Dictionary()->Add(std::make_shared<Group>(name));
        for (const auto& expected : c.expected) {
            // The groups of one case join the same collection in turn, so the second number builds
            // on the first.
            auto group = std::make_shared<Group>();
            groups.Add(group);
            EXPECT_EQ(group->Name(), expected);
            EXPECT_EQ(groups.Dictionary()->GetEntry<Group>(expected), group);
            EXPECT_EQ(group->Document(), &document);
        }
    }
}

TEST(GroupCollectionTest, RefusesEntitiesOfAnotherDocument) {
    CadDocument document;
    auto group = std::make_shared<Group>();
    group->Add(std::make_shared<Line>());
    EXPECT_RAISES(InvalidOperationException, document.Groups()->Add(group),
                  "Entities in a group must be in the same document as the group being added.");
    // The refusal comes before naming and storing: the group is still unnamed and the dictionary
    // still empty.
    EXPECT_EQ(group->Name(), "");
    EXPECT_EQ(document.Groups()->Dictionary()->Count(), 0);
}

TEST(GroupCollectionTest, NamedGroupsKeepTheirNameAndCollide) {
    CadDocument document;
    auto group = std::make_shared<Group>("Bolts");
    document.Groups()->Add(group);
    EXPECT_EQ(group->Name(), "Bolts");
    // Names collide without regard to case, and the refused group leaves the first entry in place.
    EXPECT_THROW(document.Groups()->Add(std::make_shared<Group>("BOLTS")), ArgumentException);
    EXPECT_EQ(document.Groups()->Entries().size(), 1u);
}

}  // namespace
