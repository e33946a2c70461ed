/*
 * Exercises block inserts: how they are validated and scaled, where they put their base point, and
 * how they create attributes and bind to a document's block table. Attributes are made when an
 * Insert is constructed from a block record, out of the definitions among the record's entities,
 * so a test fills the record and sets its base point first. Joining a document may then swap the
 * insert's record for the table's record of the same name.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Insert.h"
#include "draftel/Entities/Line.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XYZ;

namespace {

// Coordinates are compared one by one with a small tolerance, because a quarter turn computed from
// pi leaves tiny rounding errors where exact zeros are expected.
void expectNear(const XYZ& actual, const XYZ& expected) {
    EXPECT_NEAR(actual.X, expected.X, 1e-9);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-9);
    EXPECT_NEAR(actual.Z, expected.Z, 1e-9);
}

std::shared_ptr<AttributeDefinition> definition(const std::string& tag, const XYZ& at) {
    auto d = std::make_shared<AttributeDefinition>();
    d->Tag = tag;
    d->Value = tag + " value";
    d->Flags = AttributeFlags::Preset;
    d->InsertPoint = at;
    d->SetVerticalAlignment(TextVerticalAlignmentType::Top);
    return d;
}

}  // namespace

TEST(InsertTest, DefaultsAndMultipleMarker) {
    struct Case {
        std::uint16_t rows;
        std::uint16_t columns;
        double spacing;
        const char* marker;
    };
    // Either count above 1 is enough for the multiple marker. The last row shows that a spacing of
    // 5 changes nothing while both counts stay at 1.
    const Case cases[] = {{1, 1, 0, "AcDbBlockReference"},
                          {2, 1, 0, "AcDbMInsertBlock"},
                          {1, 2, 0, "AcDbMInsertBlock"},
                          {1, 1, 5, "AcDbBlockReference"}};
    for (const auto& c : cases) {
        Insert insert;
        insert.RowCount = c.rows;
        insert.ColumnCount = c.columns;
        insert.RowSpacing = c.spacing;
        EXPECT_EQ(insert.SubclassMarker(), c.marker);
    }
    Insert insert;
    EXPECT_EQ(insert.XScale(), 1.0);
    EXPECT_FALSE(insert.IsMultiple());
    EXPECT_FALSE(insert.HasAttributes());
    std::vector<std::string> errors;
    EXPECT_FALSE(insert.IsValid(CadFileFormat::DXF, ACadVersion::AC1032, errors));
    EXPECT_EQ(errors, std::vector<std::string>{"Insert entity has no block reference."});
}

TEST(InsertTest, ScalesRefuseZero) {
    Insert insert;
    insert.SetXScale(-1);
    EXPECT_EQ(insert.XScale(), -1.0);
    EXPECT_RAISES(ArgumentOutOfRangeException, insert.SetXScale(0), "XScale value must be none zero.");
    // Negative zero compares equal to zero, so it is refused as well, while -1 above is accepted.
    // A throw leaves the earlier factors in place, as the reads below check.
    EXPECT_RAISES(ArgumentOutOfRangeException, insert.SetYScale(-0.0), "YScale value must be none zero.");
    EXPECT_RAISES(ArgumentOutOfRangeException, insert.SetZScale(0), "ZScale value must be none zero.");
    EXPECT_EQ(insert.XScale(), -1.0);
    EXPECT_EQ(insert.YScale(), 1.0);
    EXPECT_THROW(Insert(nullptr), ArgumentNullException);
}

TEST(InsertTest, TransformPutsTheBasePointOnTheInsertPoint) {
    auto record = std::make_shared<Tables::BlockRecord>("B");
    record->BlockEntity()->BasePoint = XYZ(1, 0, 0);
    Insert insert(record);
    insert.InsertPoint = XYZ(10, 0, 0);
    insert.Rotation = std::numbers::pi / 2;
    insert.SetXScale(2);
    insert.SetYScale(2);
    insert.SetZScale(2);
    const auto matrix = insert.GetTransform().Matrix();
    expectNear(matrix * XYZ(1, 0, 0), XYZ(10, 0, 0));
    // Traced: (2, 0, 0) less the base point is (1, 0, 0), scaling by 2 gives (2, 0, 0), the
    // quarter turn gives (0, 2, 0), and the insert point moves it to (10, 2, 0).
    expectNear(matrix * XYZ(2, 0, 0), XYZ(10, 2, 0));
}

TEST(InsertTest, AttributesComeFromTheBlockDefinitions) {
    auto record = std::make_shared<Tables::BlockRecord>("B");
    record->Entities().Add(definition("A", XYZ(1, 1, 0)));
    // The line between the two definitions must be skipped without leaving a gap or changing the
    // order of the attributes.
    record->Entities().Add(std::make_shared<Line>());
    record->Entities().Add(definition("C", XYZ(2, 0, 0)));
    auto insert = std::make_shared<Insert>(record);
    EXPECT_EQ(insert->Block(), record);
    const auto attributes = insert->Attributes().Items();
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(attributes[0]->Tag, "A");
    EXPECT_EQ(attributes[0]->Value, "A value");
    EXPECT_EQ(attributes[0]->Flags, AttributeFlags::Preset);
    EXPECT_EQ(attributes[0]->VerticalAlignment(), TextVerticalAlignmentType::Top);
    EXPECT_EQ(attributes[1]->Tag, "C");
    EXPECT_EQ(attributes[0]->Owner(), insert.get());
    // Both outside any document: the attribute shares the definition's style.
    const auto source = std::dynamic_pointer_cast<AttributeDefinition>(record->Entities().Items()[0]);
    EXPECT_EQ(attributes[0]->Style(), source->Style());
    EXPECT_TRUE(insert->HasAttributes());
}

TEST(InsertTest, AttributesArePlacedByTheBlockTransform) {
    auto record = std::make_shared<Tables::BlockRecord>("B");
    record->Entities().Add(definition("A", XYZ(1, 1, 0)));
    // The constructor places attributes with the insert's transform as constructed: without a base
    // point the definition's point stays, with one the point moves by minus the base point.
    Insert insert(record);
    expectNear(insert.Attributes().Items()[0]->InsertPoint, XYZ(1, 1, 0));
    // Changed after the first insert was built, so the second is the one placed with it: (1, 1, 0)
    // less (1, 1, 0) is the origin.
    record->BlockEntity()->BasePoint = XYZ(1, 1, 0);
    Insert moved(record);
    expectNear(moved.Attributes().Items()[0]->InsertPoint, XYZ(0, 0, 0));
}

TEST(InsertTest, CloneOwnsNewAttributesAndBlock) {
    auto record = std::make_shared<Tables::BlockRecord>("B");
    record->Entities().Add(definition("A", XYZ(1, 1, 0)));
    Insert insert(record);
    auto copy = CloneTyped(insert);
    ASSERT_EQ(copy->Attributes().Count(), 1);
    const auto original = insert.Attributes().Items()[0];
    const auto cloned = copy->Attributes().Items()[0];
    EXPECT_NE(cloned, original);
    EXPECT_EQ(cloned->Tag, "A");
    EXPECT_EQ(cloned->Owner(), copy.get());
    ASSERT_NE(copy->Block(), nullptr);
    // A different record under the same name: the clone does not share its block with the
    // original.
    EXPECT_NE(copy->Block(), insert.Block());
    EXPECT_EQ(copy->Block()->Name(), "B");
}

TEST(InsertTest, DocumentBindsTheBlockByName) {
    CadDocument document;
    auto tableRecord = std::make_shared<Tables::BlockRecord>("A");
    document.BlockRecords()->Add(tableRecord);
    // This second record named A only carries the name: adding the insert drops it in favour of
    // the table's record.
    auto bound = std::make_shared<Insert>(std::make_shared<Tables::BlockRecord>("A"));
    document.ModelSpace()->Entities().Add(bound);
    EXPECT_EQ(bound->Block(), tableRecord);

    // With no record of that name in the table, the insert's own record is added instead, so the
    // pointer stays the same.
    auto fresh = std::make_shared<Tables::BlockRecord>("Fresh");
    auto joined = std::make_shared<Insert>(fresh);
    document.ModelSpace()->Entities().Add(joined);
    EXPECT_TRUE(document.BlockRecords()->Contains("Fresh"));
    EXPECT_EQ(joined->Block(), fresh);
}
