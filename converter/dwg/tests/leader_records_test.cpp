/*
 * Checks the reading of leaders, multileaders and the context data of block references. Writers
 * build each record field by field, and the tests load it through the shared ObjectReader fixture
 * and compare the object, its template and the notices. References to other objects are checked as
 * plain handles on the template. Some counts can be set higher than the number of items written,
 * to show that a damaged record does not spoil its neighbour. Leaders have a fixed type number,
 * while the two class types must be registered with addClass in each test that reads them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Entities/Leader.h"
#include "draftel/Entities/MultiLeader.h"
#include "draftel/Objects/ObjectContextData.h"
#include "draftel/dwg/templates/CadLeaderTemplates.h"

// Leader, multileader and context-data records of hand-made R2000 object streams.
namespace {

using namespace Draftel;
using namespace Draftel::IO;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;
using Vexmath::XYZ;

constexpr std::int16_t multiLeaderClass = 500;
constexpr std::int16_t blockContextClass = 501;

// A leader of three vertices; `vertexCount` is what the record claims.
records::Bytes leaderRecord(std::uint64_t handle, std::int32_t vertexCount = 3) {
    return records::record(static_cast<std::int16_t>(DWG::ObjectType::LEADER), handle, [&](Bits& main, Bits& handles) {
        records::entityCommon(main, handles, 0x10);
        main.bit(false);
        main.bs(1);  // with a tolerance
        main.bs(1);  // spline
        // Three points follow whatever is claimed here, so any other count no longer fits the
        // record.
        main.bl(vertexCount);
        main.point({0, 0, 0});
        main.point({5, 5, 0});
        main.point({10, 5, 0});
        // A dropped value still takes up its place. Without it the reader would drop the next
        // point instead and take each later one for the field before it.
        main.point({7, 7, 7});  // origin, dropped
        main.point({0, 0, 1});
        main.point({-1, 0, 0});
        main.point({1, 2, 3});
        main.point({4, 5, 6});
        main.bd(2.5);
        main.bd(3.5);
        main.bit(true);  // hook line on the same side
        main.bit(true);  // arrowhead
        main.bs(0);
        main.bit(false);
        main.bit(false);
        handles.h(5, 0);     // no annotation
        handles.h(5, 0x33);  // dimension style, not in this stream
    });
}

TEST_F(ObjectReader, ReadsALeaderRecord) {
    stream.add(0x50, leaderRecord(0x50));
    read({0x50});
    const auto leader = object<Entities::Leader>(0x50);
    ASSERT_TRUE(leader);
    EXPECT_EQ(leader->CreationType, Entities::LeaderCreationType::CreatedWithToleranceAnnotation);
    EXPECT_EQ(leader->PathType, Entities::LeaderPathType::Spline);
    EXPECT_EQ(leader->Vertices, (std::vector<XYZ>{{0, 0, 0}, {5, 5, 0}, {10, 5, 0}}));
    EXPECT_EQ(leader->HorizontalDirection, (XYZ{-1, 0, 0}));
    EXPECT_EQ(leader->BlockOffset, (XYZ{1, 2, 3}));
    EXPECT_EQ(leader->AnnotationOffset, (XYZ{4, 5, 6}));
    EXPECT_EQ(leader->TextHeight, 2.5);
    EXPECT_EQ(leader->TextWidth, 3.5);
    EXPECT_EQ(leader->HookLineDirection, Entities::HookLineDirection::Same);
    EXPECT_TRUE(leader->ArrowHeadEnabled);
    EXPECT_TRUE(leader->HasHookline());
    // The dimension style cannot be found in this stream, so the test looks at the handle the
    // reader left on the template. The null annotation handle is kept as 0.
    std::shared_ptr<Templates::CadLeaderTemplate> cadTemplate;
    ASSERT_TRUE(builder->TryGetObjectTemplate(0x50, cadTemplate));
    EXPECT_EQ(cadTemplate->DIMSTYLEHandle, 0x33u);
    EXPECT_EQ(cadTemplate->AnnotationHandle, 0u);
}

// One root with one line of two points, and text content.
records::Bytes multiLeaderRecord(std::uint64_t handle, std::int32_t rootCount = 1, std::int32_t pointCount = 2) {
    // The record has two parts: first the embedded context with its roots, lines and content, then
    // the multileader's own properties. Both hold values such as a text style and an arrowhead
    // size, so the position alone decides which of the two objects receives a value.
    return records::record(multiLeaderClass, handle, [&](Bits& main, Bits& handles) {
        records::entityCommon(main, handles, 0x10);
        // The root count and the point count below are only claims. One root with one line of two
        // points is written in every case.
        main.bl(rootCount);
        main.bit(true);  // content valid
        main.bit(false);
        main.point({3, 4, 0});
        main.point({1, 0, 0});
        // A count of zero means no points follow, so the next value is already the leader index.
        main.bl(0);  // break pairs
        main.bl(0);  // leader index
        main.bd(0.36);
        main.bl(1);  // lines
        main.bl(pointCount);
        main.point({0, 0, 0});
        main.point({3, 4, 0});
        main.bl(0);  // breaks
        main.bl(0);  // line index

        // The root ends before this value. The fields from here on belong to the context as a
        // whole.
        main.bd(1.0);
        main.point({9, 9, 0});
        main.bd(0.25);  // text height
        main.bd(0.5);   // arrowhead size
        main.bd(0.09);
        main.bs(1);
        // The second of these four numbers comes back as TextRightAttachment, with 2 meaning
        // MiddleOfText.
        main.bs(2);
        main.bs(0);
        main.bs(0);
        // This bit announces that the text and its formatting follow; clearing it without removing
        // those fields would misplace everything behind them.
        main.bit(true);  // text content
        main.tv("Hi");
        main.point({0, 0, 1});
        handles.h(5, 0x11);  // text style
        main.point({4, 4, 0});
        main.point({1, 0, 0});
        main.bd(0);
        main.bd(2.0);  // boundary width
        main.bd(0);
        main.bd(1.0);
        main.bs(1);
        main.bs(0);  // text colour by block
        main.bs(1);
        main.bs(1);
        main.bs(0);
        main.bd(1.5);
        main.bl(0);
        main.bit(false);
        main.bit(false);
        main.bs(0);
        main.bit(false);
        main.bd(0);
        main.bd(0);
        main.bit(false);
        // No sizes follow a count of zero.
        main.bl(0);  // column sizes
        main.bit(true);  // word break
        main.bit(false);
        main.point({9, 9, 0});
        main.point({1, 0, 0});
        main.point({0, 1, 0});
        main.bit(false);

        // The embedded context is complete, and the multileader's own properties start here.
        handles.h(5, 0);  // style
        main.bl(0);
        main.bs(1);    // straight
        main.bs(256);  // line colour by layer
        handles.h(5, 0);
        main.bl(0);
        main.bit(true);
        main.bit(true);
        main.bd(0.36);
        handles.h(5, 0);  // arrowhead
        main.bd(0.5);
        main.bs(2);  // text content
        handles.h(5, 0x11);
        main.bs(1);
        main.bs(1);
        main.bs(1);
        main.bs(0);
        main.bs(0);
        main.bit(false);
        handles.h(5, 0);
        main.bs(0);
        main.point({1, 1, 1});
        main.bd(0);
        main.bs(0);
        main.bit(false);
        // Both lists are empty, so the closing fields follow the two counts directly.
        main.bl(0);  // arrowheads
        main.bl(0);  // block attributes
        main.bit(false);
        main.bs(0);
        main.bs(1);
        main.bd(1.0);
    });
}

TEST_F(ObjectReader, ReadsAMultiLeaderWithItsEmbeddedContext) {
    addClass(multiLeaderClass, "MULTILEADER", true);
    stream.add(0x60, multiLeaderRecord(0x60));
    read({0x60});
    const auto leader = object<Entities::MultiLeader>(0x60);
    ASSERT_TRUE(leader) << ::testing::PrintToString(notices);
    const auto& context = *leader->ContextData();
    // The size is asserted before the first element is used, since indexing an empty vector is
    // undefined.
    ASSERT_EQ(context.LeaderRoots.size(), 1u);
    const auto& root = *context.LeaderRoots[0];
    EXPECT_TRUE(root.ContentValid);
    EXPECT_EQ(root.ConnectionPoint, (XYZ{3, 4, 0}));
    EXPECT_EQ(root.LandingDistance, 0.36);
    ASSERT_EQ(root.Lines.size(), 1u);
    EXPECT_EQ(root.Lines[0]->Points, (std::vector<XYZ>{{0, 0, 0}, {3, 4, 0}}));
    EXPECT_EQ(context.ContentBasePoint, (XYZ{9, 9, 0}));
    EXPECT_EQ(context.TextHeight, 0.25);
    EXPECT_EQ(context.ArrowheadSize, 0.5);
    EXPECT_EQ(context.TextRightAttachment, Entities::TextAttachmentType::MiddleOfText);
    EXPECT_TRUE(context.HasTextContents);
    EXPECT_EQ(context.TextLabel, "Hi");
    EXPECT_EQ(context.TextLocation, (XYZ{4, 4, 0}));
    EXPECT_EQ(context.BoundaryWidth, 2.0);
    EXPECT_EQ(context.BackgroundScaleFactor, 1.5);
    EXPECT_TRUE(context.WordBreak);
    EXPECT_EQ(context.BaseVertical, XYZ::AxisY);
    EXPECT_EQ(leader->PathType, Entities::MultiLeaderPathType::StraightLineSegments);
    EXPECT_TRUE(leader->LineColor.IsByLayer());
    EXPECT_EQ(leader->ContentType, Entities::LeaderContentType::MText);
    EXPECT_EQ(leader->TextAttachmentPoint, Objects::TextAttachmentPointType::Left);
    EXPECT_EQ(leader->ScaleFactor, 1.0);
    std::shared_ptr<Templates::CadMLeaderTemplate> cadTemplate;
    ASSERT_TRUE(builder->TryGetObjectTemplate(0x60, cadTemplate));
    // The text style is stored twice in the record, and each copy must reach its own template: the
    // multileader's and the context's.
    EXPECT_EQ(cadTemplate->MTextStyleHandle, 0x11u);
    EXPECT_EQ(cadTemplate->ContextTemplate->TextStyleHandle, 0x11u);
    ASSERT_EQ(cadTemplate->ContextTemplate->LeaderLineTemplates.size(), 1u);
    // This compares pointers and not points: the template must refer to the very line object that
    // sits in the root.
    EXPECT_EQ(cadTemplate->ContextTemplate->LeaderLineTemplates[0].LeaderLine, root.Lines[0]);
}

// A count the record cannot hold fails that record alone, before anything is allocated for it.
TEST_F(ObjectReader, CountsBeyondTheRecordFailTheRecordAlone) {
    struct Case {
        const char* label;
        records::Bytes record;
        std::string expected;
    };
    addClass(multiLeaderClass, "MULTILEADER", true);
    // 0x7FFFFFFF is the largest value a signed 32-bit count can hold. The messages give the handle
    // 0x50 in decimal as 80, and they name the type number only for the registered class, not for
    // LEADER.
    const std::vector<Case> cases{
        {"leader vertices", leaderRecord(0x50, 50'000'000), "Could not read LEADER with handle: 80"},
        {"leader roots", multiLeaderRecord(0x50, 200'000'000), "Could not read MULTILEADER number 500 with handle: 80"},
        {"leader line points", multiLeaderRecord(0x50, 1, 0x7FFFFFFF),
         "Could not read MULTILEADER number 500 with handle: 80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        stream = {};
        notices.clear();
        stream.add(0x50, c.record);
        // A sound leader follows the damaged record in the same stream, and it must still be read.
        stream.add(0x51, leaderRecord(0x51));
        read({0x50, 0x51});
        // Asking for the base type makes the check fail if an object of any kind was left under
        // this handle.
        EXPECT_FALSE(object<CadObject>(0x50));
        EXPECT_TRUE(object<Entities::Leader>(0x51));
        EXPECT_EQ(notices, (std::vector<Notice>{{NotificationType::Error, c.expected}}));
    }
}

// The three scales are written in the order x, y, z, and only x differs between the records.
records::Bytes blockContextRecord(std::uint64_t handle, double xScale) {
    return records::record(blockContextClass, handle, [&](Bits& main, Bits& handles) {
        records::objectCommon(main, handles, 0x70);
        main.bs(4);
        main.bit(true);
        handles.h(5, 0x44);  // a scale that is not in the stream
        main.bd(1.0);
        main.point({1, 2, 3});
        main.bd(xScale);
        main.bd(2.0);
        main.bd(-1.0);
    });
}

TEST_F(ObjectReader, ABlockReferenceContextWithAZeroScaleIsKeptWithAWarning) {
    addClass(blockContextClass, "ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", false);
    stream.add(0x71, blockContextRecord(0x71, 0.0));
    stream.add(0x72, blockContextRecord(0x72, 4.0));
    read({0x71, 0x72});
    const auto kept = object<Objects::BlockReferenceObjectContextData>(0x71);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->XScale(), 1.0);
    EXPECT_EQ(kept->YScale(), 2.0);
    EXPECT_EQ(kept->ZScale(), -1.0);
    EXPECT_EQ(kept->InsertionPoint, (XYZ{1, 2, 3}));
    EXPECT_EQ(kept->Version, 4);
    EXPECT_TRUE(kept->Default);
    EXPECT_TRUE(kept->HasFileToExtensionDictionary);
    // This local hides the fixture's read method for the rest of the test, so any further loading
    // has to happen above it.
    const auto read = object<Objects::BlockReferenceObjectContextData>(0x72);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->XScale(), 4.0);
    ASSERT_EQ(notices.size(), 1u) << ::testing::PrintToString(notices);
    EXPECT_EQ(notices[0].type, NotificationType::Warning);
    // The handle appears in decimal: 0x71 is 113.
    EXPECT_EQ(notices[0].message,
              "XScale value must be none zero. ACDB_BLKREFOBJECTCONTEXTDATA_CLASS 113 keeps its default XScale.");
}

}  // namespace
