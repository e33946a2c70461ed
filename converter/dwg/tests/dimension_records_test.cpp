/*
 * Each test writes a synthetic object record bit by bit, runs it through the object reader and
 * compares the resulting object, its template and the notices with what was written. A dimension
 * record is put together by dimensionRecord: the common data first, then the fields of the kind,
 * then the style and block handles. The order of the writes is the format itself, so a value left
 * out or moved shifts everything read after it. Every record uses handle 0x51, which is why a test
 * that reads several of them starts each one with a fresh stream and an empty notice list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Entities/DimensionKinds.h"
#include "draftel/Objects/DimensionAssociation.h"
#include "draftel/dwg/templates/CadDimensionTemplates.h"

// Dimension records and dimension associations on hand-made R2000 object streams.
namespace {

using namespace objectreading;
using namespace Draftel::Entities;
using Vexmath::XYZ;

// These two kinds have no built-in type number, so the reader can tell them only by a class
// registered under the same number, which the fixture's constructor does.
constexpr std::int16_t DimAssocClass = 500;
constexpr std::int16_t ArcDimensionClass = 501;

// The common dimension data: text middle point (7, 8) at elevation 2.5, the given flags byte, the
// user text "<> mm", and the insertion point (3, 4).
void dimensionCommon(Bits& main, Bits& handles, std::uint8_t flags) {
    entityCommon(main, handles, 0x10);
    main.point(XYZ(0, 0, 1));  // normal
    // Only X and Y are stored; Z comes from the elevation below, which makes the point read (7, 8,
    // 2.5).
    main.rd(7.0);
    main.rd(8.0);
    main.bd(2.5);  // elevation
    main.rc(flags);
    main.tv("<> mm");
    main.bd(0.5);   // text rotation
    main.bd(0.25);  // horizontal direction
    // No test checks these four values, but they must be present: without them the attachment
    // would be read from the wrong bits.
    for (int i = 0; i < 4; ++i) main.bd(1.0);
    main.bs(5);     // attachment
    main.bs(1);     // line spacing style
    main.bd(1.5);   // line spacing factor
    // An unlikely value on purpose, so that a test can tell a stored measurement from a computed
    // one.
    main.bd(99.0);  // stored measurement
    // The insertion point is stored flat as well and takes the same elevation, giving (3, 4, 2.5).
    main.rd(3.0);
    main.rd(4.0);
}

// Call this after the common data: handles are read in the order written, and the style has to
// come before the block.
void dimensionHandles(Bits& handles) {
    handles.h(5, 0x30);  // style
    handles.h(5, 0x40);  // block
}

// The callback gets only the main stream, so a kind can add values between the common data and the
// final handles but no references of its own.
records::Bytes dimensionRecord(std::int16_t type, std::uint8_t flags, const std::function<void(Bits&)>& fields) {
    return records::record(type, 0x51, [&](Bits& main, Bits& handles) {
        dimensionCommon(main, handles, flags);
        fields(main);
        dimensionHandles(handles);
    });
}

class DimensionRecords : public ObjectReader {
protected:
    DimensionRecords() {
        addClass(DimAssocClass, "DIMASSOC", false);
        addClass(ArcDimensionClass, "ARC_DIMENSION", true);
    }

    // Neither the stream nor the notices are cleared here, so this suits tests that read a single
    // record. Callers assert the returned pointer themselves, because a fatal assertion cannot be
    // used in a function that returns a value.
    template <typename T>
    std::shared_ptr<T> readOne(const records::Bytes& record) {
        stream.add(0x51, record);
        read({0x51});
        EXPECT_EQ(notices, std::vector<Notice>{});
        return object<T>(0x51);
    }
};

TEST_F(DimensionRecords, CommonDataFillsTheDimensionAndKeepsTheHandles) {
    const auto linear = readOne<DimensionLinear>(dimensionRecord(21, 1, [](Bits& main) {
        main.point(XYZ(1, 2, 0));
        main.point(XYZ(5, 2, 0));
        main.point(XYZ(5, 6, 0));
        // The oblique angle precedes the rotation; the two values differ so that a swap would
        // show.
        main.bd(0.1);  // oblique angle
        main.bd(1.25);
    }));
    ASSERT_TRUE(linear);
    EXPECT_EQ(linear->TextMiddlePoint, XYZ(7, 8, 2.5));
    EXPECT_EQ(linear->InsertionPoint, XYZ(3, 4, 2.5));
    EXPECT_EQ(linear->Text, "<> mm");
    EXPECT_EQ(linear->TextRotation, 0.5);
    EXPECT_EQ(linear->HorizontalDirection, 0.25);
    EXPECT_EQ(linear->AttachmentPoint, AttachmentPointType::MiddleCenter);
    EXPECT_EQ(linear->LineSpacingStyle, LineSpacingStyleType::AtLeast);
    EXPECT_EQ(linear->LineSpacingFactor, 1.5);
    EXPECT_EQ(linear->FirstPoint, XYZ(1, 2, 0));
    EXPECT_EQ(linear->SecondPoint, XYZ(5, 2, 0));
    EXPECT_EQ(linear->DefinitionPoint, XYZ(5, 6, 0));
    EXPECT_EQ(linear->ExtLineRotation, 0.1);
    EXPECT_EQ(linear->Rotation, 1.25);
    // Bit 0 set: the text is where the dimension puts it.
    EXPECT_EQ(static_cast<int>(linear->Flags), 32);
    // Stored measurements are dropped: the model computes its own.
    EXPECT_NE(linear->Measurement(), 99.0);

    // The style and block are not in the stream. Their handles are therefore checked on the
    // template, which holds them as raw numbers until references are resolved.
    std::shared_ptr<Templates::CadDimensionTemplate> cadTemplate;
    ASSERT_TRUE(builder->TryGetObjectTemplate(0x51, cadTemplate));
    EXPECT_EQ(cadTemplate->StyleHandle, 0x30u);
    EXPECT_EQ(cadTemplate->BlockHandle, 0x40u);
}

TEST_F(DimensionRecords, EachKindReadsItsPointsInItsOwnOrder) {
    // One row per dimension kind: what to write after the common data, and what the object read
    // must then hold.
    struct Case {
        const char* what;
        std::int16_t type;
        std::uint8_t flags;
        std::function<void(Bits&)> fields;
        std::function<void(const std::shared_ptr<CadObject>&)> check;
    };
    const Case cases[] = {
        {"diameter: the circle point first", 26, 0,
         [](Bits& m) {
             // The diameter and radius rows write the same two points but expect them in opposite
             // members, so a reader that treated both kinds alike would fail one of them.
             m.point(XYZ(1, 0, 0));
             m.point(XYZ(-1, 0, 0));
             m.bd(0.75);
         },
         [](const std::shared_ptr<CadObject>& o) {
             const auto d = std::dynamic_pointer_cast<DimensionDiameter>(o);
             ASSERT_TRUE(d);
             EXPECT_EQ(d->AngleVertex, XYZ(1, 0, 0));
             EXPECT_EQ(d->DefinitionPoint, XYZ(-1, 0, 0));
             // The value is the sum of the kind, 3, the 32 seen on the linear dimension too, and
             // 128 for text placed by the user.
             EXPECT_EQ(d->LeaderLength, 0.75);
             // Bit 0 clear: the user placed the text.
             EXPECT_EQ(static_cast<int>(d->Flags), 3 + 32 + 128);
         }},
        {"radius: the centre first", 25, 1,
         [](Bits& m) {
             m.point(XYZ(1, 0, 0));
             m.point(XYZ(-1, 0, 0));
             m.bd(0.75);
         },
         [](const std::shared_ptr<CadObject>& o) {
             const auto d = std::dynamic_pointer_cast<DimensionRadius>(o);
             ASSERT_TRUE(d);
             EXPECT_EQ(d->DefinitionPoint, XYZ(1, 0, 0));
             EXPECT_EQ(d->AngleVertex, XYZ(-1, 0, 0));
         }},
        {"ordinate of type X", 20, 1,
         [](Bits& m) {
             m.point(XYZ(0, 0, 0));
             m.point(XYZ(3, 4, 0));
             m.point(XYZ(3, 9, 0));
             // A 1 here adds 64 to the flags, giving 6 + 32 + 64 = 102; the next row writes 0 and
             // must not be of type X.
             m.rc(1);
         },
         [](const std::shared_ptr<CadObject>& o) {
             const auto d = std::dynamic_pointer_cast<DimensionOrdinate>(o);
             ASSERT_TRUE(d);
             EXPECT_EQ(static_cast<int>(d->Flags), 6 + 32 + 64);
             EXPECT_EQ(d->LeaderEndpoint, XYZ(3, 9, 0));
         }},
        {"ordinate of type Y", 20, 1,
         [](Bits& m) {
             for (int i = 0; i < 3; ++i) m.point(XYZ(1, 1, 0));
             m.rc(0);
         },
         [](const std::shared_ptr<CadObject>& o) {
             const auto d = std::dynamic_pointer_cast<DimensionOrdinate>(o);
             ASSERT_TRUE(d);
             EXPECT_FALSE(d->IsOrdinateTypeX());
         }},
        {"two-line angular: the arc point at the elevation", 24, 1,
         [](Bits& m) {
             // The arc point is two raw doubles without a Z, unlike the four full points after it,
             // so it takes 2.5 from the common data.
             m.rd(9.0);
             m.rd(10.0);
             m.point(XYZ(1, 0, 0));
             m.point(XYZ(2, 0, 0));
             m.point(XYZ(0, 0, 0));
             m.point(XYZ(0, 2, 0));
         },
         [](const std::shared_ptr<CadObject>& o) {
             const auto d = std::dynamic_pointer_cast<DimensionAngular2Line>(o);
             ASSERT_TRUE(d);
             EXPECT_EQ(d->DimensionArc, XYZ(9, 10, 2.5));
             EXPECT_EQ(d->SecondPoint, XYZ(2, 0, 0));
             EXPECT_EQ(d->DefinitionPoint, XYZ(0, 2, 0));
         }},
        {"three-point angular", 23, 1,
         [](Bits& m) {
             // Here the definition point comes first and the vertex last, whereas the two-line
             // kind ends with its definition point.
             m.point(XYZ(5, 5, 0));
             m.point(XYZ(1, 0, 0));
             m.point(XYZ(0, 1, 0));
             m.point(XYZ(0, 0, 0));
         },
         [](const std::shared_ptr<CadObject>& o) {
             const auto d = std::dynamic_pointer_cast<DimensionAngular3Pt>(o);
             ASSERT_TRUE(d);
             EXPECT_EQ(d->DefinitionPoint, XYZ(5, 5, 0));
             EXPECT_EQ(d->AngleVertex, XYZ(0, 0, 0));
         }},
        {"arc length", ArcDimensionClass, 1,
         [](Bits& m) {
             m.point(XYZ(5, 5, 0));
             m.point(XYZ(2, 0, 0));
             m.point(XYZ(0, 2, 0));
             m.point(XYZ(0, 0, 0));
             // Each of the two bits precedes the values it belongs to: the partial flag before the
             // start and end angles, the leader flag before the two leader points.
             m.bit(true);
             m.bd(0.0);
             m.bd(1.5);
             m.bit(true);
             m.point(XYZ(3, 0, 0));
             m.point(XYZ(0, 3, 0));
         },
         [](const std::shared_ptr<CadObject>& o) {
             const auto d = std::dynamic_pointer_cast<DimensionArc>(o);
             ASSERT_TRUE(d);
             EXPECT_EQ(d->Center, XYZ(0, 0, 0));
             EXPECT_TRUE(d->IsPartial);
             EXPECT_EQ(d->EndAngle, 1.5);
             EXPECT_TRUE(d->HasLeader);
             EXPECT_EQ(d->LeaderPoint2, XYZ(0, 3, 0));
             // The radius is 2, from the centre to (2, 0), and the angles span 1.5, so the length
             // is 2 * 1.5 = 3. The full quarter between the two points would give about 3.14.
             EXPECT_NEAR(d->Measurement(), 3.0, 1e-12);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows share one handle, so the record and notices of the previous row must go first.
        stream = {};
        notices.clear();
        stream.add(0x51, dimensionRecord(c.type, c.flags, c.fields));
        read({0x51});
        EXPECT_EQ(notices, std::vector<Notice>{});
        // The object is fetched by its base type and cast in the check. A fatal assertion there
        // leaves only the lambda, and the remaining rows still run.
        c.check(object<CadObject>(0x51));
    }
}

// Only the references the flags name are read: 5 names the first and the third.
TEST_F(DimensionRecords, AnAssociationReadsThePointReferencesItsFlagsName) {
    // 5 is 1 + 4, the bits of the first and third references; 0 covers a record that ends without
    // any.
    for (const std::int32_t flags : {0, 5}) {
        SCOPED_TRACE(flags);
        stream = {};
        notices.clear();
        stream.add(0x51, records::record(DimAssocClass, 0x51, [&](Bits& main, Bits& handles) {
                       objectCommon(main, handles, 0x20);
                       handles.h(5, 0x60);  // the dimension
                       main.bl(flags);
                       main.bit(true);
                       main.rc(2);
                       // The references carry no index of their own. The second one written lands
                       // in the third slot only because the flags skip the second. Their handles
                       // become 0x71 and 0x73.
                       for (const std::uint8_t snap : {std::uint8_t{1}, std::uint8_t{3}}) {
                           if (flags == 0) break;
                           main.tv("AcDbOsnapPointRef");
                           main.rc(snap);
                           handles.h(5, 0x70 + snap);
                       }
                   }));
        read({0x51});
        EXPECT_EQ(notices, std::vector<Notice>{});
        const auto association = object<Objects::DimensionAssociation>(0x51);
        ASSERT_TRUE(association);
        EXPECT_TRUE(association->IsTransSpace);
        EXPECT_EQ(association->RotatedDimensionType, Objects::RotatedDimensionType::Perpendicular);
        std::shared_ptr<Templates::CadDimensionAssociationTemplate> cadTemplate;
        ASSERT_TRUE(builder->TryGetObjectTemplate(0x51, cadTemplate));
        EXPECT_EQ(cadTemplate->DimensionHandle, 0x60u);
        EXPECT_EQ(cadTemplate->FirstPointRef.has_value(), flags != 0);
        EXPECT_FALSE(cadTemplate->SecondPointRef.has_value());
        EXPECT_EQ(cadTemplate->ThirdPointRef.has_value(), flags != 0);
        EXPECT_FALSE(cadTemplate->FourthPointRef.has_value());
        // The checks below dereference the optional references, which are empty when the flags are
        // 0.
        if (flags == 0) continue;
        EXPECT_EQ(cadTemplate->FirstPointRef->OsnapPointRef.ObjectOsnapType, Objects::ObjectOsnapType::Endpoint);
        EXPECT_EQ(cadTemplate->ThirdPointRef->OsnapPointRef.ObjectOsnapType, Objects::ObjectOsnapType::Center);
        EXPECT_EQ(cadTemplate->ThirdPointRef->ObjectHandle, 0x73u);
    }
}

}  // namespace
