#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "TestObjects.h"
#include "draftel/CadObjectReferenceHandler.h"
#include "draftel/Tables/Layer.h"

using Draftel::CadObject;
using Draftel::CadObjectReferenceHandler;
using Draftel::Tables::Layer;

namespace {

// Two owners and a log of the values handed to each registered target, by tag.
class ReferenceRegister : public ::testing::Test {
protected:
    using Handed = std::vector<std::pair<std::string, std::shared_ptr<Layer>>>;
    // A target that logs each value assigned to it, so that the order of the hand-overs shows.
    struct Receiver {
        Handed* Log;
        std::string Tag;
        Receiver& operator=(const std::shared_ptr<Layer>& value) {
            Log->emplace_back(Tag, value);
            return *this;
        }
    };

    CadObjectReferenceHandler<Layer, Receiver> references;
    TestObjects::Marker first;
    TestObjects::Marker second;
    Handed handed;
    // The register keeps pointers to the targets: they must not move.
    std::deque<Receiver> receivers;

    Receiver& receiver(const std::string& tag) { return receivers.emplace_back(Receiver{&handed, tag}); }
    void add(const std::string& key, const CadObject& owner, const std::string& tag) {
        references.AddReference(key, &owner, receiver(tag));
    }
    std::vector<std::string> handedTags() const {
        std::vector<std::string> tags;
        for (const auto& [tag, value] : handed) tags.push_back(tag);
        return tags;
    }
};

TEST_F(ReferenceRegister, DroppingAKeyHandsTheValueToEveryHolderInOrder) {
    add("A", first, "first");
    add("A", second, "second");
    const auto value = std::make_shared<Layer>("0");
    references.RemoveReference("A", value);
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(handed[0].second, value);
    EXPECT_EQ(references.CountFor("A"), 0u);
    references.RemoveReference("A", value);
    EXPECT_EQ(handed.size(), 2u);
    // The owners' holders went with the key: removing them again changes nothing.
    add("A", second, "again");
    references.RemoveReference("A", &first);
    EXPECT_EQ(references.CountFor("A"), 1u);
}

TEST_F(ReferenceRegister, AnOlderHolderStaysInItsSetAndStillReceivesTheValue) {
    add("A", first, "under A");
    add("B", first, "under B");
    EXPECT_EQ(references.CountFor("A"), 1u);
    EXPECT_EQ(references.CountFor("B"), 1u);
    // Only the latest holder can be removed, and only under its own key.
    references.RemoveReference("A", &first);
    EXPECT_EQ(references.CountFor("A"), 1u);
    references.RemoveReference("B", &first);
    EXPECT_EQ(references.CountFor("B"), 0u);
    references.RemoveReference("A", &first);
    EXPECT_EQ(references.CountFor("A"), 1u);
    references.RemoveReference("A", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"under A"}));
}

TEST_F(ReferenceRegister, RemovingAnOwnerTakesOnlyItsLatestHolderOnce) {
    add("A", first, "older");
    add("A", first, "latest");
    add("A", second, "other");
    references.RemoveReference("A", &first);
    EXPECT_EQ(references.CountFor("A"), 2u);
    references.RemoveReference("A", &first);
    EXPECT_EQ(references.CountFor("A"), 2u);
    references.RemoveReference("A", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"older", "other"}));
}

TEST_F(ReferenceRegister, RenamingMovesTheHoldersAndReplacesTheTargetSet) {
    add("A", first, "first");
    add("B", second, "second");
    references.Rename("A", "B");
    EXPECT_EQ(references.CountFor("A"), 0u);
    EXPECT_EQ(references.CountFor("B"), 1u);
    // The replaced set took the second owner's holder with it.
    references.RemoveReference("B", &second);
    EXPECT_EQ(references.CountFor("B"), 1u);
    references.RemoveReference("B", &first);
    EXPECT_EQ(references.CountFor("B"), 0u);
    references.Rename("missing", "C");
    EXPECT_EQ(references.CountFor("C"), 0u);
    EXPECT_TRUE(handed.empty());
}

TEST_F(ReferenceRegister, RenamedHoldersAreRemovedUnderTheirNewKey) {
    add("A", first, "first");
    add("A", second, "second");
    references.Rename("A", "B");
    references.RemoveReference("A", &first);
    EXPECT_EQ(references.CountFor("B"), 2u);
    references.RemoveReference("B", &first);
    EXPECT_EQ(references.CountFor("B"), 1u);
    references.RemoveReference("B", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"second"}));
}

TEST_F(ReferenceRegister, ADetachedHolderFiledAgainAnswersOnlyUnderItsNewKey) {
    add("A", first, "older");
    add("A", second, "second");
    add("A", first, "moved");
    auto detached = references.DetachReference("A", &first);
    ASSERT_FALSE(detached.Empty());
    EXPECT_EQ(references.CountFor("A"), 2u);
    references.AddReference("B", &first, receiver("new"), std::move(detached));
    EXPECT_EQ(references.CountFor("B"), 1u);
    // The refiled holder is the owner's latest under B only: A still holds the older one.
    references.RemoveReference("A", &first);
    EXPECT_EQ(references.CountFor("A"), 2u);
    references.RemoveReference("A", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"older", "second"}));
    references.RemoveReference("B", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"older", "second", "new"}));
    // Nothing to detach: an owner that is not the latest in the set, or a missing key.
    add("C", second, "c");
    EXPECT_TRUE(references.DetachReference("C", &first).Empty());
    EXPECT_TRUE(references.DetachReference("missing", &second).Empty());
    // A detached holder that is dropped is removed, and its emptied set goes with it.
    { auto dropped = references.DetachReference("C", &second); }
    EXPECT_EQ(references.CountFor("C"), 0u);
    references.RemoveReference("C", std::make_shared<Layer>("0"));
    EXPECT_EQ(handed.size(), 3u);
}

TEST_F(ReferenceRegister, RefilingMovesTheOwnersLatestHolderToTheEndWithItsNewTarget) {
    add("A", first, "first");
    add("A", second, "second");
    references.RefileReference("A", &first, receiver("refiled"));
    EXPECT_EQ(references.CountFor("A"), 2u);
    // Under another key the holder under A is not the one refiled: it stays, and a new one is filed.
    references.RefileReference("B", &second, receiver("b"));
    EXPECT_EQ(references.CountFor("A"), 2u);
    EXPECT_EQ(references.CountFor("B"), 1u);
    references.RemoveReference("A", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"second", "refiled"}));
    // Refiling in the storage of a detached holder leaves one holder for the owner.
    add("C", first, "c");
    auto detached = references.DetachReference("B", &second);
    references.RefileReference("C", &first, receiver("c again"), std::move(detached));
    EXPECT_EQ(references.CountFor("B"), 0u);
    EXPECT_EQ(references.CountFor("C"), 1u);
    references.RemoveReference("C", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"second", "refiled", "c again"}));
}

// Enough owners to grow the register's owner index several times, and enough to fill its blocks of
// holders up to their largest size, with removals among them: every owner still filed is found
// singly, none that was removed, and the holders keep their order.
TEST_F(ReferenceRegister, ManyOwnersStayFindableWhileOthersAreRemoved) {
    for (const int count : {1000, 40000}) {
        SCOPED_TRACE(count);
        handed.clear();
        std::vector<std::shared_ptr<TestObjects::Marker>> owners;
        for (int i = 0; i < count; ++i) {
            owners.push_back(std::make_shared<TestObjects::Marker>());
            add("A", *owners.back(), "a" + std::to_string(i));
        }
        const auto kept = static_cast<std::size_t>(count - (count + 2) / 3);
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) {
            if (i % 3 == 0) references.RemoveReference("A", owners[i].get());
        }
        EXPECT_EQ(references.CountFor("A"), kept);
        for (int i = 0; i < count; i += 3) references.RemoveReference("A", owners[i].get());
        EXPECT_EQ(references.CountFor("A"), kept);
        for (int i = count - 1; i >= 0; --i) {
            if (i % 3 == 0) continue;
            auto detached = references.DetachReference("A", owners[i].get());
            ASSERT_FALSE(detached.Empty()) << i;
            const std::string tag = "b" + std::to_string(i);
            references.AddReference("B", owners[i].get(), receiver(tag), std::move(detached));
            expected.push_back(tag);
        }
        EXPECT_EQ(references.CountFor("A"), 0u);
        EXPECT_EQ(references.CountFor("B"), kept);
        references.RemoveReference("B", std::make_shared<Layer>("0"));
        EXPECT_EQ(handedTags(), expected);
    }
}

// A set that leaves the register (emptied, dropped or renamed away) is not found again under its key:
// a holder filed under that key afterwards starts a new set.
TEST_F(ReferenceRegister, AKeyFiledAgainAfterItsSetWentStartsAfresh) {
    add("A", first, "first");
    references.RemoveReference("A", &first);
    add("A", second, "after emptied");
    EXPECT_EQ(references.CountFor("A"), 1u);
    references.RemoveReference("A", std::make_shared<Layer>("0"));
    add("A", first, "after dropped");
    EXPECT_EQ(references.CountFor("A"), 1u);
    references.Rename("A", "B");
    add("A", second, "after renamed");
    EXPECT_EQ(references.CountFor("A"), 1u);
    EXPECT_EQ(references.CountFor("B"), 1u);
    references.RemoveReference("A", std::make_shared<Layer>("0"));
    references.RemoveReference("B", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"after emptied", "after renamed", "after dropped"}));
}

// Each register finds its own latest holder of an owner that is filed in many registers at once,
// past the few the owner keeps at hand, and drops leave the other registers' holders alone.
TEST_F(ReferenceRegister, AnOwnerFiledInManyRegistersIsTakenOutSinglyInEach) {
    std::vector<std::unique_ptr<CadObjectReferenceHandler<Layer, Receiver>>> registers;
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) {
        registers.push_back(std::make_unique<CadObjectReferenceHandler<Layer, Receiver>>());
        registers.back()->AddReference("A", &first, receiver("first" + std::to_string(i)));
        registers.back()->AddReference("A", &second, receiver("second" + std::to_string(i)));
        expected.push_back("second" + std::to_string(i));
    }
    registers[2]->RemoveReference("A", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"first2", "second2"}));
    handed.clear();
    expected.erase(expected.begin() + 2);
    for (int i = 4; i >= 0; --i) {
        registers[i]->RemoveReference("A", &first);
        EXPECT_EQ(registers[i]->CountFor("A"), i == 2 ? 0u : 1u) << i;
    }
    for (auto& each : registers) each->RemoveReference("A", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), expected);
}

TEST_F(ReferenceRegister, AnOwnerThatIsGoneIsHandedNothing) {
    auto shared = std::make_shared<TestObjects::Marker>();
    add("A", *shared, "gone");
    add("A", first, "on the stack");
    shared.reset();
    references.RemoveReference("A", std::make_shared<Layer>("0"));
    EXPECT_EQ(handedTags(), (std::vector<std::string>{"on the stack"}));
}

}  // namespace
