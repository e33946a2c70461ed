/*
 * Covers leaders, multileaders and per-scale context data: their defaults, their class records,
 * and what happens to linked objects when an entity is cloned or enters and leaves a document. A
 * free object holds its own styles and line types; adding it to a document swaps them for the
 * table entries of the same name, and removing it gives it private ones again. The clone and
 * document tests share multiLeaderWithLines, whose nested roots and lines show whether such a
 * change reaches every level. Most checks compare pointers for identity and names for content,
 * because a copy differs in the first and agrees in the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Leader.h"
#include "draftel/Entities/MultiLeader.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/ScaleCollection.h"
#include "draftel/Objects/MultiLeaderObjectContextData.h"
#include "draftel/Objects/ObjectContextData.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"

// Leaders, multileaders and the context data that holds an annotative object's geometry per scale.
namespace {

using namespace Draftel;
using Entities::Leader;
using Entities::MultiLeader;
using Objects::MultiLeaderObjectContextData;
using Vexmath::XYZ;

// The last segment is taken from the final vertex back to the one before it and must point the
// same way as the horizontal direction. Fewer than two vertices give no segment and so no hook
// line.
TEST(LeaderHookline, FollowsTheLastSegmentAgainstTheHorizontalDirection) {
    struct Case {
        const char* label;
        std::vector<XYZ> vertices;
        XYZ direction;
        bool expected;
    };
    // For (5,5) to (10,5) the backward segment is (-5,0), which agrees with (-1,0) and opposes
    // (1,0). For (0,0) to (5,5) it is (-5,-5), 45 degrees off. In the rounding row std::acos would
    // return NaN for a cosine above 1, and a comparison with NaN is false, so parallel vectors
    // would wrongly lose their hook line.
    const std::vector<Case> cases{
        {"no vertices", {}, XYZ::AxisX, false},
        {"one vertex", {{1, 2, 0}}, XYZ::AxisX, false},
        {"last segment read backwards along the direction", {{0, 0, 0}, {5, 5, 0}, {10, 5, 0}}, {-1, 0, 0}, true},
        {"last segment against the direction", {{0, 0, 0}, {5, 5, 0}, {10, 5, 0}}, {1, 0, 0}, false},
        {"last segment oblique", {{0, 0, 0}, {5, 5, 0}}, {-1, 0, 0}, false},
        // Nothing to compare: no hook line, where the angle of a zero vector would be an error.
        {"last two vertices coincide", {{0, 0, 0}, {4, 4, 0}, {4, 4, 0}}, {-1, 0, 0}, false},
        {"zero horizontal direction", {{0, 0, 0}, {5, 5, 0}, {10, 5, 0}}, XYZ::Zero, false},
        // Parallel vectors whose cosine rounds to just above 1.
        {"rounding above a cosine of 1",
         {{-91.56909374778033, 2.1155257404140917, 0.0}, {-2.375915246235751, -5.668012057387733, 0.0}},
         {-9.491082780130784, 0.8282494558699316, 0.0},
         true},
    };
    for (const Case& c : cases) {
        // Adds the row's label to a failure message, since the loop reports the same source line
        // for each case.
        SCOPED_TRACE(c.label);
        Leader leader;
        leader.Vertices = c.vertices;
        leader.HorizontalDirection = c.direction;
        EXPECT_EQ(leader.HasHookline(), c.expected);
    }
}

TEST(Leaders, NewLeaderAndItsClone) {
    Leader leader;
    EXPECT_EQ(leader.CreationType, Entities::LeaderCreationType::CreatedWithoutAnnotation);
    EXPECT_EQ(leader.HorizontalDirection, XYZ::AxisX);
    EXPECT_EQ(leader.Normal, XYZ::AxisZ);
    EXPECT_EQ(leader.Style()->Name(), "Standard");
    EXPECT_EQ(leader.ObjectName(), "LEADER");
    EXPECT_EQ(leader.SubclassMarker(), "AcDbLeader");

    // The annotation is held weakly, as the lock() below shows, so this local pointer is what
    // keeps it alive during the test.
    auto annotation = std::make_shared<Leader>();
    leader.AssociatedAnnotation = annotation;
    leader.Vertices = {{0, 0, 0}, {1, 1, 0}};
    const auto copy = CloneTyped(leader);
    // The clone treats its links differently: it refers to the same annotation as the source, but
    // gets its own copy of the style under the same name.
    EXPECT_EQ(copy->AssociatedAnnotation.lock(), annotation);
    EXPECT_NE(copy->Style(), leader.Style());
    EXPECT_EQ(copy->Style()->Name(), "Standard");
    // The copy's vertices are its own.
    copy->Vertices.push_back({2, 2, 0});
    EXPECT_EQ(leader.Vertices.size(), 2u);
}

TEST(MultiLeaders, NewMultiLeaderDefaultsAndClassRecord) {
    const MultiLeader leader;
    EXPECT_TRUE(leader.LineColor.IsByLayer());
    EXPECT_TRUE(leader.TextColor.IsByBlock());
    EXPECT_TRUE(leader.BlockContentColor.IsByBlock());
    EXPECT_EQ(leader.ScaleFactor, 1.0);
    EXPECT_EQ(leader.BlockContentScale, (XYZ{1, 1, 1}));
    EXPECT_EQ(leader.TextAngle, Entities::TextAngleType::Horizontal);
    EXPECT_EQ(leader.LeaderLineWeight, LineWeightType::ByLayer);
    EXPECT_EQ(leader.Arrowhead(), nullptr);
    EXPECT_EQ(leader.BlockContent(), nullptr);
    // A multileader has its context data from the start, so callers can fill in roots without
    // creating it. The context refers back to the leader by plain address, which a clone must set
    // anew.
    ASSERT_NE(leader.ContextData(), nullptr);
    EXPECT_EQ(leader.ContextData()->Owner(), &leader);
    EXPECT_EQ(leader.Style()->Name(), "Standard");
    EXPECT_EQ(leader.LeaderLineType()->Name(), "ByLayer");

    const auto record = leader.GetDxfClass();
    EXPECT_EQ(record->DxfName, "MULTILEADER");
    EXPECT_EQ(record->CppClassName, "AcDbMLeader");
    EXPECT_EQ(static_cast<int>(record->ProxyFlags), 1025);
    // Entities carry 498 here, where the non-graphical objects of these tests carry 499.
    EXPECT_EQ(record->ItemClassId(), 498);
    EXPECT_TRUE(record->IsAnEntity);
}

// A multileader with two roots of three lines of two points each.
std::shared_ptr<MultiLeader> multiLeaderWithLines() {
    auto leader = std::make_shared<MultiLeader>();
    for (int r = 0; r < 2; ++r) {
        auto root = std::make_shared<MultiLeaderObjectContextData::LeaderRoot>();
        root->LeaderIndex = r;
        for (int l = 0; l < 3; ++l) {
            auto line = std::make_shared<MultiLeaderObjectContextData::LeaderLine>();
            line->Index = l;
            line->Points = {{double(r), double(l), 0}, {double(r), double(l), 1}};
            // Six separate line type objects share one name on purpose: the document test relies
            // on them to show that equal names end up as one table entry.
            line->SetLineType(std::make_shared<Tables::LineType>("Dashed"));
            root->Lines.push_back(line);
        }
        leader->ContextData()->LeaderRoots.push_back(root);
    }
    leader->BlockAttributes.push_back({{}, 3, 2.5, "A1"});
    return leader;
}

TEST(MultiLeaders, ACloneOwnsItsContextRootsAndLines) {
    const auto leader = multiLeaderWithLines();
    const auto copy = CloneTyped(*leader);

    ASSERT_NE(copy->ContextData(), leader->ContextData());
    // The context must belong to the copy; if it still named the source, the copy would follow
    // another entity's document and lifetime.
    EXPECT_EQ(copy->ContextData()->Owner(), copy.get());
    ASSERT_EQ(copy->ContextData()->LeaderRoots.size(), 2u);
    // Different root pointers alone would not prove a deep copy, since the lines and their line
    // types could still be shared, so the loop goes down to each of them.
    for (std::size_t r = 0; r < 2; ++r) {
        const auto& ours = leader->ContextData()->LeaderRoots[r];
        const auto& theirs = copy->ContextData()->LeaderRoots[r];
        EXPECT_NE(ours, theirs);
        ASSERT_EQ(theirs->Lines.size(), 3u);
        for (std::size_t l = 0; l < 3; ++l) {
            EXPECT_NE(theirs->Lines[l], ours->Lines[l]);
            EXPECT_NE(theirs->Lines[l]->LineType(), ours->Lines[l]->LineType());
            EXPECT_EQ(theirs->Lines[l]->LineType()->Name(), "Dashed");
        }
    }
    copy->ContextData()->LeaderRoots[0]->Lines[0]->Points[0] = {9, 9, 9};
    EXPECT_EQ(leader->ContextData()->LeaderRoots[0]->Lines[0]->Points[0], (XYZ{0, 0, 0}));

    ASSERT_EQ(copy->BlockAttributes.size(), 1u);
    EXPECT_EQ(copy->BlockAttributes[0].Text, "A1");
    EXPECT_EQ(copy->BlockAttributes[0].Index, 3);
    // The first pair is spelled out to fix the element type as pointers to the common base; the
    // three links have different types, and the other two pairs convert to it.
    for (const auto& [ours, theirs] : {std::pair<std::shared_ptr<CadObject>, std::shared_ptr<CadObject>>{
                                           leader->Style(), copy->Style()},
                                       {leader->TextStyle(), copy->TextStyle()},
                                       {leader->LeaderLineType(), copy->LeaderLineType()}}) {
        EXPECT_NE(ours, theirs);
        // The name is reached through a separate interface, and a reference cast throws
        // std::bad_cast if an object does not offer it.
        EXPECT_EQ(dynamic_cast<INamedCadObject&>(*ours).Name(), dynamic_cast<INamedCadObject&>(*theirs).Name());
    }
}

TEST(MultiLeaders, InADocumentTheContextAndItsLinesUseTheDocumentsEntries) {
    CadDocument document;
    const auto leader = multiLeaderWithLines();
    // The last line of the last root is the deepest one, reached only if the walk covers both
    // levels completely.
    const auto line = leader->ContextData()->LeaderRoots[1]->Lines[2];
    const auto freeLineType = line->LineType();
    // A free line keeps the line type it is given.
    EXPECT_EQ(line->Document(), nullptr);
    // The spelling in capitals is deliberate: it is kept while the line is free and has to match
    // "Continuous" once the line is in the document.
    auto continuous = std::make_shared<Tables::LineType>("CONTINUOUS");
    line->SetLineType(continuous);
    EXPECT_EQ(line->LineType(), continuous);

    // Adding the leader carries its context and lines along. The objects given to them earlier may
    // be replaced here, so pointers fetched before this call can be out of date.
    document.ModelSpace()->Entities().Add(leader);
    const auto context = leader->ContextData();
    EXPECT_EQ(context->Document(), &document);
    EXPECT_EQ(context->TextStyle(), document.TextStyles()->operator[]("Standard"));
    EXPECT_EQ(context->Scale(), document.Scales()->Dictionary()->GetEntry<Objects::Scale>("1:1"));
    // A name the table holds in another letter case resolves to the table's entry; a new name joins it.
    EXPECT_EQ(line->Document(), &document);
    EXPECT_EQ(line->LineType(), document.LineTypes()->operator[]("Continuous"));
    // One line was switched to the continuous type, which leaves five with "Dashed". They now
    // share a single object, the one in the table, whichever root they sit under.
    const auto dashed = leader->ContextData()->LeaderRoots[0]->Lines[0]->LineType();
    EXPECT_EQ(document.LineTypes()->operator[]("Dashed"), dashed);
    EXPECT_EQ(leader->ContextData()->LeaderRoots[1]->Lines[0]->LineType(), dashed);

    // The local pointer keeps the leader alive after removal. Its context and lines must let go of
    // the table entries, or edits to the free leader would change the document's styles.
    document.ModelSpace()->Entities().Remove(leader);
    EXPECT_EQ(context->Document(), nullptr);
    EXPECT_EQ(line->Document(), nullptr);
    EXPECT_NE(line->LineType(), document.LineTypes()->operator[]("Continuous"));
    EXPECT_NE(context->TextStyle(), document.TextStyles()->operator[]("Standard"));
    EXPECT_EQ(context->TextStyle()->Name(), "Standard");
}

TEST(MultiLeaders, ClearingTheArrowheadOrContentBlockLeavesTheRegister) {
    CadDocument document;
    const auto leader = std::make_shared<MultiLeader>();
    // The leader is added first so that the setters act on a document: setting a record then
    // counts one reference in the block table, and setting null takes it back.
    document.ModelSpace()->Entities().Add(leader);
    leader->SetArrowhead(std::make_shared<Tables::BlockRecord>("Arrow"));
    EXPECT_EQ(document.BlockRecords()->ReferenceCount("Arrow"), 1u);
    leader->SetArrowhead(nullptr);
    EXPECT_EQ(leader->Arrowhead(), nullptr);
    EXPECT_EQ(document.BlockRecords()->ReferenceCount("Arrow"), 0u);
    leader->SetBlockContent(std::make_shared<Tables::BlockRecord>("Content"));
    EXPECT_EQ(document.BlockRecords()->ReferenceCount("Content"), 1u);
    // Null is a valid value for both links and means that there is none, unlike a context's scale,
    // which refuses it.
    leader->SetBlockContent(nullptr);
    EXPECT_EQ(leader->BlockContent(), nullptr);
    EXPECT_EQ(document.BlockRecords()->ReferenceCount("Content"), 0u);
}

TEST(ContextData, NewObjectsAndTheirClassRecords) {
    const Objects::BlockReferenceObjectContextData block;
    EXPECT_EQ(block.Version, 3);
    EXPECT_TRUE(block.HasFileToExtensionDictionary);
    EXPECT_FALSE(block.Default);
    EXPECT_EQ(block.Scale()->Name(), "1:1");
    EXPECT_EQ(block.Scale()->PaperUnits, 1.0);
    EXPECT_EQ(block.Scale()->DrawingUnits, 1.0);
    // The marker names the annotation-scale data, while the class record below names the block
    // reference class, so one cannot be derived from the other.
    EXPECT_EQ(block.SubclassMarker(), "AcDbAnnotScaleObjectContextData");
    const MultiLeaderObjectContextData context;
    EXPECT_EQ(context.ArrowheadSize, 0.18);
    EXPECT_EQ(context.BaseVertical, XYZ::AxisY);
    EXPECT_EQ(context.TextStyle()->Name(), "Standard");
    EXPECT_EQ(context.SubclassMarker(), "AcDbMLeaderObjectContextData");
    EXPECT_EQ(Objects::MTextAttributeObjectContextData().AlignmentPoint, XYZ::AxisX);

    struct Case {
        std::shared_ptr<Classes::DxfClass> record;
        const char* dxfName;
        const char* cppName;
        int dwgVersion;
        int proxyFlags;
    };
    // The multileader row is the odd one out, with version 0 and flags 1025 against 27 and 1153
    // for the others.
    const std::vector<Case> cases{
        {block.GetDxfClass(), "ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", "AcDbBlkRefObjectContextData", 27, 1153},
        {Objects::MTextAttributeObjectContextData().GetDxfClass(), "ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS",
         "AcDbMTextAttributeObjectContextData", 27, 1153},
        {context.GetDxfClass(), "ACDB_MLEADEROBJECTCONTEXTDATA_CLASS", "AcDbMLeaderObjectContextData", 0, 1025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dxfName);
        EXPECT_EQ(c.record->DxfName, c.dxfName);
        EXPECT_EQ(c.record->CppClassName, c.cppName);
        EXPECT_EQ(static_cast<int>(c.record->DwgVersion), c.dwgVersion);
        EXPECT_EQ(static_cast<int>(c.record->ProxyFlags), c.proxyFlags);
        EXPECT_EQ(c.record->ItemClassId(), 499);
        EXPECT_EQ(c.record->ApplicationName, "ObjectDBX Classes");
    }
}

// Negative scales are valid and so is NaN; only a value equal to zero is turned away.
TEST(ContextData, BlockReferenceScalesRefuseZeroOnly) {
    using Setter = std::function<void(Objects::BlockReferenceObjectContextData&, double)>;
    using Getter = std::function<double(const Objects::BlockReferenceObjectContextData&)>;
    struct Case {
        const char* name;
        Setter set;
        Getter get;
    };
    // One loop serves the three axes, so a setter that wrote to the wrong axis would fail when its
    // own getter is read.
    const std::vector<Case> cases{
        {"XScale", [](auto& c, double v) { c.SetXScale(v); }, [](const auto& c) { return c.XScale(); }},
        {"YScale", [](auto& c, double v) { c.SetYScale(v); }, [](const auto& c) { return c.YScale(); }},
        {"ZScale", [](auto& c, double v) { c.SetZScale(v); }, [](const auto& c) { return c.ZScale(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Objects::BlockReferenceObjectContextData context;
        const std::string message = std::string(c.name) + " value must be none zero.";
        EXPECT_RAISES(ArgumentOutOfRangeException, c.set(context, 0.0), message);
        // Negative zero compares equal to zero, so the same check catches it. After both refusals
        // the getter still returns the initial 1.
        EXPECT_RAISES(ArgumentOutOfRangeException, c.set(context, -0.0), message);
        EXPECT_EQ(c.get(context), 1.0);
        c.set(context, -1.0);
        EXPECT_EQ(c.get(context), -1.0);
        // NaN differs from zero in a comparison and therefore passes the check; std::isnan is
        // needed because it also differs from itself.
        c.set(context, std::numeric_limits<double>::quiet_NaN());
        EXPECT_TRUE(std::isnan(c.get(context)));
    }
    Objects::BlockReferenceObjectContextData context;
    // The refusal comes before anything is stored, so the context keeps the unit scale it was
    // created with.
    EXPECT_RAISES(ArgumentNullException, context.SetScale(nullptr), "Value cannot be null.");
    EXPECT_EQ(context.Scale()->Name(), "1:1");
}

}  // namespace
