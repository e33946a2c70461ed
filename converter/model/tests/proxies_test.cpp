/*
 * Checks objects that are mostly carried along as data: proxies, modeler geometry, surfaces and
 * some kept application objects. The tests create them outside a document and look at their
 * defaults, names and class ids. Others check that a clone carries the raw data along and that its
 * wires are independent of the source. Solid data is also sorted into binary and text by its
 * leading bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/AecEntities/Wall.h"
#include "draftel/Entities/Mechanical/MechanicalEntity.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Entities/Ole2Frame.h"
#include "draftel/Entities/ProxyEntity.h"
#include "draftel/Entities/Surface.h"
#include "draftel/Objects/AEC/AecBinRecord.h"
#include "draftel/Objects/ProxyObject.h"

using namespace Draftel;
using namespace Draftel::Entities;
using Vexmath::XYZ;

namespace {

// Copies the characters without a terminating zero. A literal is cut at its first zero byte when
// it becomes a std::string, so test data with embedded zeros could not be written this way.
std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The class id is fixed by the kind of proxy, 498 for entities and 499 for objects. The class
// number comes from the attached class record and is 0 as long as there is none.
TEST(Proxies, ClassIdsAndNumbers) {
    Entities::ProxyEntity entity;
    Objects::ProxyObject object;
    EXPECT_EQ(entity.ProxyClassId(), 498);
    EXPECT_EQ(object.ProxyClassId(), 499);
    EXPECT_EQ(entity.ClassNumber(), 0);
    EXPECT_EQ(object.Name(), "");
    EXPECT_EQ(entity.ObjectName(), "ACAD_PROXY_ENTITY");
    EXPECT_EQ(object.SubclassMarker(), "AcDbProxyObject");

    auto record = std::make_shared<Classes::DxfClass>();
    record->ClassNumber = 512;
    entity.DxfClass = record;
    EXPECT_EQ(entity.ClassNumber(), 512);
    entity.Data = bytes("raw");
    // The clone must keep its link to the class record, or its number would fall back to 0, along
    // with the raw bytes.
    const auto copy = CloneTyped(entity);
    EXPECT_EQ(copy->ProxyClassId(), 498);
    EXPECT_EQ(copy->ClassNumber(), 512);
    EXPECT_EQ(copy->Data, bytes("raw"));
}

// Data counts as binary only if it starts with all fifteen bytes of "ACIS BinaryFile" in exactly
// that case. One byte less, or lower case, makes it text, which is returned unchanged. There is no
// text for binary data, for missing data or for an empty buffer.
TEST(ModelerData, BinarySignature) {
    struct Case {
        const char* what;
        // The optional separates data that was never set from data that is set but empty; both
        // give the same results.
        std::optional<std::vector<std::uint8_t>> data;
        bool binary;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"none", std::nullopt, false, std::nullopt},
        {"empty", std::vector<std::uint8_t>{}, false, std::nullopt},
        {"fourteen signature bytes", bytes("ACIS BinaryFil"), false, "ACIS BinaryFil"},
        {"signature and more", bytes("ACIS BinaryFile\x01\x02"), true, std::nullopt},
        {"signature of another case", bytes("acis binaryfile"), false, "acis binaryfile"},
        {"text data", bytes("700 0 1 0\n"), false, "700 0 1 0\n"},
    };
    for (const auto& c : cases) {
        Solid3D solid;
        solid.AcisData = c.data;
        EXPECT_EQ(solid.IsBinaryAcisData(), c.binary) << c.what;
        EXPECT_EQ(solid.GetAcisText(), c.text) << c.what;
    }
}

TEST(ModelerData, KindsAndNames) {
    struct Case {
        std::shared_ptr<ModelerGeometry> geometry;
        const char* dxfName;
        const char* marker;
    };
    const Case cases[] = {
        {std::make_shared<Solid3D>(), "3DSOLID", "AcDb3dSolid"},
        {std::make_shared<Region>(), "REGION", "AcDbModelerGeometry"},
        {std::make_shared<CadBody>(), "BODY", "AcDbModelerGeometry"},
        {std::make_shared<Surface>(), "SURFACE", "AcDbSurface"},
        {std::make_shared<SweptSurface>(), "SWEPTSURFACE", "AcDbSweptSurface"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.geometry->ObjectName(), c.dxfName);
        // Region and CadBody have no marker of their own and report the one of their base, so only
        // the object name tells them apart.
        EXPECT_EQ(c.geometry->SubclassMarker(), c.marker);
        EXPECT_EQ(c.geometry->ModelerFormatVersion, 1);
        EXPECT_EQ(c.geometry->Guid.ToString(), "00000000-0000-0000-0000-000000000000");
    }
    Solid3D solid;
    solid.Wires.emplace_back();
    solid.Wires[0].Points.push_back(XYZ(1, 2, 3));
    // Wires are copied in depth. If the clone shared them, the point added to it would also appear
    // in the source, whose count has to stay at 1.
    const auto copy = CloneTyped(solid);
    copy->Wires[0].Points.push_back(XYZ::Zero);
    EXPECT_EQ(solid.Wires[0].Points.size(), 1u);
}

// Each surface class supplies the record that describes it to a document. The DXF name, C++ class
// name and proxy flags differ from class to class, while the version, the item class id and the
// entity flag are the same throughout.
TEST(ClassRecords, Surfaces) {
    struct Case {
        std::shared_ptr<Surface> surface;
        const char* dxfName;
        const char* cppName;
        // The flags do not follow from the class hierarchy: the plain, NURB and plane surfaces
        // have 0xFFF and the other four have 0. They have to be given for each class.
        int proxyFlags;
    };
    const Case cases[] = {
        {std::make_shared<Surface>(), "SURFACE", "AcDbSurface", 0xFFF},
        {std::make_shared<ExtrudedSurface>(), "EXTRUDEDSURFACE", "AcDbExtrudedSurface", 0},
        {std::make_shared<LoftedSurface>(), "LOFTEDSURFACE", "AcDbLoftedSurface", 0},
        {std::make_shared<NurbSurface>(), "NURBSURFACE", "AcDbNurbSurface", 0xFFF},
        {std::make_shared<PlaneSurface>(), "PLANESURFACE", "AcDbPlaneSurface", 0xFFF},
        {std::make_shared<RevolvedSurface>(), "REVOLVEDSURFACE", "AcDbRevolvedSurface", 0},
        {std::make_shared<SweptSurface>(), "SWEPTSURFACE", "AcDbSweptSurface", 0},
    };
    for (const auto& c : cases) {
        const auto record = c.surface->GetDxfClass();
        EXPECT_EQ(record->DxfName, c.dxfName);
        EXPECT_EQ(record->CppClassName, c.cppName);
        EXPECT_EQ(static_cast<int>(record->ProxyFlags), c.proxyFlags) << c.dxfName;
        EXPECT_EQ(static_cast<int>(record->DwgVersion), 26);
        EXPECT_EQ(record->ItemClassId(), 498);
        EXPECT_TRUE(record->IsAnEntity);
        EXPECT_FALSE(record->WasZombie);
        // A new record on every call.
        const auto again = c.surface->GetDxfClass();
        // Comparing shared pointers compares addresses, so this proves two separate records, while
        // the next line shows that their contents agree.
        EXPECT_NE(record, again);
        EXPECT_EQ(again->DxfName, record->DxfName);
    }
}

// Pins the values that freshly made objects have before anything is read into them. Not all are
// zero: the frame's upper left corner starts at (1, 1, 0) and the wall's normal is the Z axis.
TEST(KeptObjects, Defaults) {
    const Ole2Frame frame;
    EXPECT_EQ(frame.Version, 2);
    EXPECT_EQ(frame.OleObjectType, OleObjectType::Embedded);
    EXPECT_EQ(frame.UpperLeftCorner, XYZ(1, 1, 0));
    EXPECT_EQ(frame.LowerRightCorner, XYZ::Zero);
    EXPECT_EQ(frame.ObjectName(), "OLE2FRAME");

    const AecEntities::Wall wall;
    EXPECT_EQ(wall.Normal, XYZ::AxisZ);
    EXPECT_EQ(wall.ObjectName(), "AEC_WALL");
    EXPECT_EQ(wall.SubclassMarker(), "AecDbWall");

    const Objects::AEC::AecBinRecord record;
    EXPECT_TRUE(record.BinaryData.empty());
    EXPECT_FALSE(record.Name.has_value());
    // The record's own optional Name hides the inherited Name method, so the base has to be named
    // to reach it. The two are independent: one is unset while the other is an empty string.
    EXPECT_EQ(record.NonGraphicalObject::Name(), "");
    EXPECT_EQ(record.ObjectName(), "BINRECORD");

    const Mechanical::AcmBalloon balloon;
    EXPECT_EQ(balloon.Block, nullptr);
    EXPECT_EQ(balloon.Position, XYZ::Zero);
    EXPECT_EQ(Mechanical::AcmPartList().ObjectName(), "ACMPARTLIST");
    EXPECT_EQ(Mechanical::AcmPartRef().SubclassMarker(), "AcmPartRef");
}

}  // namespace
