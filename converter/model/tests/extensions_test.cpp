/*
 * Exercises the small helpers the model leans on: range checks that throw, operations on flag
 * enumerations, ordered iteration and interface queries. HasInterface answers at compile time from
 * the type alone, whereas InterfaceOf answers at run time for an object known only by its base
 * class and must agree with dynamic_cast.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "TestObjects.h"
#include "TestSupport.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/IOrientable.h"
#include "draftel/Classes/DxfClass.h"
#include "draftel/INamedCadObject.h"
#include "draftel/Objects/DictionaryVariable.h"
#include "draftel/Tables/Layer.h"
#include "draftel/util/ReflectionExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/util/Flags.h"
#include "draftel/util/ObjectExtensions.h"

namespace {

// Each value is a single bit, so a combination can be taken apart again: A and C together are 5.
enum class SampleFlags : std::int16_t { None = 0, A = 1, B = 2, C = 4 };

}  // namespace

// A scoped enumeration has no bit operators of its own; this specialization switches them on. It
// must stand outside the unnamed namespace and ahead of their first use.
template <>
struct Vexutil::EnableFlags<SampleFlags> : std::true_type {};

namespace {

using namespace Vexutil::Extensions;

TEST(RangeChecks, InclusiveFlagDecidesTheBounds) {
    EXPECT_NO_THROW(InRange(8, 0, 8, "bad", true, "value"));
    // With the ends excluded, 8 is outside 0 to 8 although the line above accepts it.
    EXPECT_RAISES(Draftel::ArgumentOutOfRangeException, InRange(8, 0, 8, "bad", false, "value"), "bad");
    EXPECT_RAISES(Draftel::ArgumentOutOfRangeException, InRange(9, 0, 8, "bad", true, "value"), "bad");
    // Without a message argument the text is built from the property name and the bounds, with 0.0
    // and 1.0 written as 0 and 1.
    EXPECT_RAISES(Draftel::ArgumentOutOfRangeException, InRange(1.5, 0.0, 1.0, true, "AmbientColorFactor"),
                  "AmbientColorFactor valid values are from 0 to 1.");
    EXPECT_NO_THROW(InRange(0.5, 0.0, 1.0, true, "AmbientColorFactor"));
    try {
        InRange(-1, 0, 8, "bad", true, "precision");
    } catch (const Draftel::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "precision");
        // The refused value is kept as text, whatever the type of the number checked.
        EXPECT_EQ(e.ActualValue(), "-1");
    }
}

TEST(FlagHelpers, AddAndRemove) {
    SampleFlags flags = SampleFlags::A;
    AddFlag(flags, SampleFlags::C);
    EXPECT_EQ(flags, SampleFlags::A | SampleFlags::C);
    // B is not set, so removing it must leave 5 as it is; toggling the bit would give 7.
    RemoveFlag(flags, SampleFlags::B);
    EXPECT_EQ(flags, SampleFlags::A | SampleFlags::C);
    RemoveFlag(flags, SampleFlags::A);
    EXPECT_EQ(flags, SampleFlags::C);
    EXPECT_TRUE(HasFlag(flags, SampleFlags::C));
    EXPECT_FALSE(HasFlag(flags, SampleFlags::A));
    EXPECT_EQ(~SampleFlags::None & SampleFlags::B, SampleFlags::B);
}

TEST(SequenceHelpers, ForEachKeepsOrder) {
    std::vector<int> seen;
    // The input is neither ascending nor descending, so sorting or reversing it would show.
    ForEach(std::vector<int>{3, 1, 2}, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
}

}  // namespace

namespace {

TEST(ReflectionHelpers, HasInterface) {
    using Vexutil::Extensions::HasInterface;
    // These are settled while compiling, so a wrong answer stops the build; SUCCEED merely gives
    // the test something to record at run time.
    static_assert(HasInterface<Draftel::Objects::DictionaryVariable, Draftel::Classes::IDxfClassDefined>());
    static_assert(!HasInterface<Draftel::Tables::Layer, Draftel::Classes::IDxfClassDefined>());
    static_assert(HasInterface<Draftel::Tables::Layer, Draftel::INamedCadObject>());
    SUCCEED();
}

// The cached answer is dynamic_cast's for every type, asked repeatedly and in any order, through
// a base pointer as well as through the object's own, and for other objects of a type already seen.
TEST(ReflectionHelpers, InterfaceOfAnswersAsTheRunTimeCast) {
    using Draftel::InterfaceOf;
    // Two objects of one type are needed: a cache that remembered the interface pointer of the
    // first would return it for the second as well.
    const auto oriented = std::make_shared<TestObjects::Oriented>();
    const auto otherOriented = std::make_shared<TestObjects::Oriented>();
    const auto marker = std::make_shared<TestObjects::Marker>();
    const auto variable = std::make_shared<Draftel::Objects::DictionaryVariable>();
    const Draftel::CadObject* objects[] = {marker.get(), oriented.get(), variable.get(), otherOriented.get(),
                                           oriented.get(), marker.get()};
    // The second round asks again about types that were all seen in the first, so its answers can
    // come from the cache.
    for (int round = 0; round < 2; ++round) {
        for (const Draftel::CadObject* object : objects) {
            EXPECT_EQ(InterfaceOf<Draftel::IOrientable>(object), dynamic_cast<const Draftel::IOrientable*>(object));
            EXPECT_EQ(InterfaceOf<Draftel::Classes::IDxfClassDefined>(object),
                      dynamic_cast<const Draftel::Classes::IDxfClassDefined*>(object));
        }
    }
    // Makes sure that both outcomes occur, since the comparisons above would also hold if the two
    // sides were always null.
    EXPECT_NE(InterfaceOf<Draftel::IOrientable>(oriented.get()), nullptr);
    EXPECT_EQ(InterfaceOf<Draftel::IOrientable>(marker.get()), nullptr);
    EXPECT_EQ(InterfaceOf<Draftel::IOrientable>(static_cast<const Draftel::CadObject*>(nullptr)), nullptr);
}

}  // namespace
