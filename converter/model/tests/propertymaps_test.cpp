/*
 * Checks that a class's declared properties turn into the right tables of group codes, and that
 * those tables can read and write live objects. A DxfMap covers the whole inheritance chain split
 * into named sections, while a DxfClassMap covers the one class that is asked for. A test builds a
 * map, finds the descriptor for a code, and hands that descriptor an object to get or set. The
 * descriptors are not tied to an object, so one map serves for any instance of its class. The
 * later tests check the value type of each code, the full list of expected class declarations, and
 * the conversion rules of CadValue.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TestObjects.h"
#include "TestSupport.h"
#include "draftel/Blocks/Block.h"
#include "draftel/CadDocument.h"
#include "draftel/CadValue.h"
#include "draftel/DxfMap.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/CadDictionaryWithDefault.h"
#include "draftel/RegisteredClasses.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/LayersTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/Tables/Layer.h"
#include "draftel/Tables/VPort.h"

using namespace Draftel;

namespace {

// Flattens the sections into a vector in ForEach order, so a comparison fails on a wrong order as
// well as on a missing or extra name.
std::vector<std::string> sectionNames(const DxfMap& map) {
    std::vector<std::string> names;
    map.SubClasses.ForEach([&](const std::string& name, const auto&) { names.push_back(name); });
    return names;
}

// Does the same for codes. A property with several codes gives one entry for each of them, as a
// layer's colour does with 62 and 420.
std::vector<int> codesOf(const DxfPropertyMap& properties) {
    std::vector<int> codes;
    properties.ForEach([&](int code, const DxfProperty&) { codes.push_back(code); });
    return codes;
}

// The section shared by table records is declared empty: its name still appears, but the codes of
// that base class move to the section of the derived class. That is why 2 and 70 come last in the
// layer's list, after the layer's own codes. Codes 5 and 330 belong to no section and stay on the
// map itself.
TEST(DxfMaps, EmptySubclassBaseGoesToTheDerivedSection) {
    const DxfMap map = DxfMap::Create<Tables::Layer>();
    EXPECT_EQ(map.Name, "LAYER");
    EXPECT_EQ(map.ToString(), "DxfMap:LAYER");
    EXPECT_EQ(sectionNames(map), (std::vector<std::string>{"AcDbSymbolTableRecord", "AcDbLayerTableRecord"}));
    // The section has to exist and hold nothing. Dropping it would lose the marker name, and
    // filling it would list the same codes twice.
    EXPECT_TRUE(map.SubClasses.Find("AcDbSymbolTableRecord")->get()->DxfProperties.Empty());
    const auto layerCodes = codesOf(map.SubClasses.Find("AcDbLayerTableRecord")->get()->DxfProperties);
    EXPECT_EQ(layerCodes, (std::vector<int>{62, 420, 6, 370, 290, 390, 2, 70}));
    EXPECT_EQ(codesOf(map.DxfProperties), (std::vector<int>{5, 330}));
}

// A dimension style has its handle under 105 in place of 5, so a map holds one of the two codes
// and not both. The last check shows that the exception does not reach other table records.
TEST(DxfMaps, DimensionStyleUsesCode105) {
    const DxfMap map = DxfMap::Create<Tables::DimensionStyle>();
    EXPECT_TRUE(map.DxfProperties.Contains(105));
    EXPECT_FALSE(map.DxfProperties.Contains(5));
    EXPECT_TRUE(DxfMap::Create<Tables::Layer>().DxfProperties.Contains(5));
}

// Sections are listed from the base class down to the most derived one, so the entity section
// comes before the block's own.
TEST(DxfMaps, EntitySectionsRunFromTheBase) {
    const DxfMap map = DxfMap::Create<Blocks::Block>();
    EXPECT_EQ(sectionNames(map), (std::vector<std::string>{"AcDbEntity", "AcDbBlockBegin"}));
    // Code 8 belongs to a section, yet it is found from the whole map without naming that section.
    // The expected text is a std::string so that the characters are compared, even against a plain
    // C string.
    EXPECT_EQ(map.Find(8)->Property().Name, std::string("Layer"));
    // A non-graphical base without a marker adds no section of its own.
    EXPECT_EQ(sectionNames(DxfMap::Create<Objects::CadDictionaryWithDefault>()),
              (std::vector<std::string>{"AcDbDictionary", "AcDbDictionaryWithDefault"}));
}

// A point takes three codes, and each of them gets its own descriptor. AssignedCode tells the
// three apart, while ToString shows the full declared list, so looking up 20 still prints
// 10:20:30:BasePoint.
TEST(DxfClassMaps, OneDescriptorPerCode) {
    const DxfClassMap map = DxfClassMap::Create<Blocks::Block>();
    EXPECT_EQ(map.ToString(), "DxfClassMap:AcDbBlockBegin");
    for (int code : {10, 20, 30}) {
        const DxfProperty* p = map.DxfProperties.Find(code);
        // The pointer is used on the following lines, so a missing code has to end the test here.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->AssignedCode(), code);
        EXPECT_EQ(p->ToString(), "10:20:30:BasePoint");
    }
    // The layers table takes its only section, AcDbSymbolTable, from its base. Without a marker of
    // its own there is no single section to build, and the request is refused.
    EXPECT_RAISES(ArgumentException, DxfClassMap::Create<Tables::Collections::LayersTable>(),
                  "Draftel.Tables.Collections.LayersTable is not a dxf subclass");
}

// Values read from an object are kept in the map that was made for it. Maps are created afresh or
// copied for each caller, so a change in one must not show up in the next map of the same class.
TEST(DxfClassMaps, StoredValuesStayWithTheCaller) {
    Tables::Layer layer("WALLS");
    layer.SetColor(Color(std::int16_t{3}));
    // Passing the object fills StoredValue for its codes: colour index 3 lands under 62 and the
    // name under 2.
    DxfClassMap withValues = DxfClassMap::Create(Tables::Layer::StaticTypeInfo(), "", &layer);
    EXPECT_EQ(std::get<std::int16_t>(withValues.DxfProperties.Find(62)->StoredValue), 3);
    EXPECT_EQ(std::get<std::string>(withValues.DxfProperties.Find(2)->StoredValue), "WALLS");
    DxfClassMap plain = DxfClassMap::Create<Tables::Layer>();
    // Writes into this map alone. If descriptors were shared between calls, the 9 would turn up in
    // the map created next.
    plain.DxfProperties.Find(62)->StoredValue = std::int16_t{9};
    const DxfClassMap next = DxfClassMap::Create<Tables::Layer>();
    // The monostate alternative means that no value has been stored, which differs from a stored
    // zero.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(next.DxfProperties.Find(62)->StoredValue));
}

// A descriptor can work without an explicit code only if its property declares exactly one.
// BasePoint declares three, so its descriptor has no assigned code and cannot set a value until
// one is chosen; the property with the single code 70 gets it by itself. A code that the property
// does not declare is refused on construction.
TEST(DxfProperties, AssignedCodeRules) {
    const auto& info = Blocks::Block::StaticTypeInfo();
    // The indexes follow the order of declaration in Block: 1 is the base point and 2 the property
    // with code 70. Inserting a property before them would make this test look at the wrong ones.
    const PropertyInfo& basePoint = info.Properties[1];
    const DxfProperty unassigned(basePoint);
    EXPECT_EQ(unassigned.AssignedCode(), DxfProperty::InvalidCode);
    Blocks::Block block;
    EXPECT_RAISES(InvalidOperationException, unassigned.SetValue(block, 1.0),
                  "This property has multiple dxf values assigned or doesn't have a default value assigned");
    EXPECT_EQ(DxfProperty(info.Properties[2]).AssignedCode(), 70);
    EXPECT_RAISES(ArgumentException, DxfProperty(basePoint, 11),
                  "The DxfCodeValueAttribute does not have match with the code 11");
}

// Runs one layer through the kinds of value a descriptor converts: handles, booleans,
// enumerations, text, references by name and colours. Values are held in a variant, so each
// std::get also checks the exact type that comes back.
TEST(DxfProperties, GetAndSetEveryValueKind) {
    CadDocument document;
    auto layer = std::make_shared<Tables::Layer>("L");
    // The layer has to be in a document first, since the owner's handle, the shared line type and
    // the renaming below all depend on its table.
    document.Layers()->Add(layer);
    const DxfMap map = DxfMap::Create<Tables::Layer>();
    // This refers to a section held by the map, so the map has to stay alive as long as it is
    // used.
    const auto& section = *map.SubClasses.Find("AcDbLayerTableRecord")->get();

    // Handle of the owner, by reference.
    EXPECT_EQ(std::get<std::uint64_t>(map.DxfProperties.Find(330)->GetRawValue(330, *layer)),
              document.Layers()->Handle());
    EXPECT_EQ(std::get<std::uint64_t>(map.DxfProperties.Find(5)->GetRawValue(5, *layer)), layer->Handle());
    // Boolean, enumeration, text and name reference.
    section.DxfProperties.Find(290)->SetValue(290, *layer, std::int16_t{0});
    EXPECT_FALSE(layer->PlotFlag());
    // The setter accepts a 32-bit integer here although the getter returns 16 bits for the same
    // code, so a caller need not match the width exactly when writing.
    section.DxfProperties.Find(370)->SetValue(370, *layer, std::int32_t{25});
    EXPECT_EQ(layer->LineWeight, LineWeightType::W25);
    EXPECT_EQ(std::get<std::int16_t>(section.DxfProperties.Find(370)->GetRawValue(370, *layer)), 25);
    // Setting the name goes through the layer's renaming, which also updates the key in the table.
    // Writing the text alone would leave the layer filed under its old name. The lookup below
    // ignores case.
    section.DxfProperties.Find(2)->SetValue(2, *layer, std::string("RENAMED"));
    EXPECT_TRUE(document.Layers()->Contains("renamed"));
    // A reference by name is read as the object itself, not as its name, and it is the same line
    // type that the document's table holds.
    const auto lineType = std::get<std::shared_ptr<CadObject>>(section.DxfProperties.Find(6)->GetRawValue(6, *layer));
    EXPECT_EQ(lineType, (*document.LineTypes())["Continuous"]);

    // Colours by code.
    const DxfProperty* trueColor = section.DxfProperties.Find(420);
    // Red is in bits 16 to 23, green in bits 8 to 15 and blue in the lowest byte. With 255, 128
    // and 0 the packed value is 16744448, and the same number is read back below.
    trueColor->SetValue(420, *layer, std::int32_t{(255 << 16) | (128 << 8)});
    EXPECT_EQ(layer->Color().R(), 255);
    EXPECT_EQ(layer->Color().G(), 128);
    EXPECT_EQ(layer->Color().B(), 0);
    EXPECT_EQ(std::get<std::int32_t>(trueColor->GetRawValue(420, *layer)), (255 << 16) | (128 << 8));
    // Both colour codes describe one property, and the one that does not apply reads as -1. A true
    // colour gives -1 under 62, and an indexed colour gives -1 under 420.
    EXPECT_EQ(std::get<std::int16_t>(section.DxfProperties.Find(62)->GetRawValue(62, *layer)), -1);
    layer->SetColor(Color(std::int16_t{5}));
    EXPECT_EQ(std::get<std::int32_t>(trueColor->GetRawValue(420, *layer)), -1);
    // The layer's own colour rule still applies.
    EXPECT_THROW(section.DxfProperties.Find(62)->SetValue(62, *layer, std::int16_t{256}), ArgumentException);
    // The refused value leaves the colour set before it untouched.
    EXPECT_EQ(layer->Color(), Color(std::int16_t{5}));
}

TEST(DxfProperties, VectorsCountsAndTransparency) {
    Tables::VPort vport("*Active");
    const DxfClassMap map = DxfClassMap::Create<Tables::VPort>();
    // Code 21 is the second coordinate of the corner, so only Y changes and X keeps its default of
    // 1.
    map.DxfProperties.Find(21)->SetValue(21, vport, 7.5);
    EXPECT_EQ(vport.TopRight, Vexmath::XY(1, 7.5));
    // Codes 26 and 36 read the second and third coordinates of the view direction, whose default
    // is the Z axis: 0 and then 1.
    EXPECT_EQ(std::get<double>(map.DxfProperties.Find(26)->GetRawValue(26, vport)), 0.0);
    EXPECT_EQ(std::get<double>(map.DxfProperties.Find(36)->GetRawValue(36, vport)), 1.0);
    EXPECT_EQ(map.DxfProperties.Find(50)->ReferenceType(), DxfReferenceType::IsAngle);

    Tables::LineType type("DASH");
    type.AddSegment(std::make_shared<Tables::LineType::Segment>());
    const DxfClassMap lineTypeMap = DxfClassMap::Create<Tables::LineType>();
    // A count code has no number of its own to read: it gives the size of the segment list, here 1
    // after one segment was added.
    EXPECT_EQ(std::get<std::int32_t>(lineTypeMap.DxfProperties.Find(73)->GetRawValue(73, type)), 1);
    EXPECT_EQ(lineTypeMap.DxfProperties.Find(73)->ReferenceType(), DxfReferenceType::Count);

    TestObjects::Marker entity;
    const DxfClassMap entityMap = DxfClassMap::Create<Entities::Entity>();
    // A lowest byte of 255 means fully opaque, which the entity holds as a transparency of 0. The
    // code works for writing only: reading it back gives no value, even right after a successful
    // write.
    entityMap.DxfProperties.Find(440)->SetValue(440, entity, std::int32_t{0x02000000 + 255});
    EXPECT_EQ(entity.Transparency.Value(), 0);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(entityMap.DxfProperties.Find(440)->GetRawValue(440, entity)));
}

TEST(GroupCodes, ValueTypes) {
    using T = GroupCodeValueType;
    // The samples come from different ranges and from the gaps between them. Codes outside the
    // known ranges, such as 80 and 1072, give None instead of throwing. Handles that name the
    // object itself (5, 105) have another type than references to other objects (330, 390).
    const std::pair<int, T> cases[] = {
        {-1, T::None},   {0, T::String},    {5, T::Handle},      {105, T::Handle},   {10, T::Point3D},
        {40, T::Double}, {62, T::Int16},    {80, T::None},       {90, T::Int32},     {160, T::Int64},
        {280, T::Byte},  {290, T::Bool},    {310, T::Chunk},     {330, T::ObjectId}, {390, T::ObjectId},
        {420, T::Int32}, {999, T::Comment}, {1004, T::ExtendedDataChunk}, {1071, T::ExtendedDataInt32},
        {1072, T::None},
    };
    for (const auto& [code, type] : cases) EXPECT_EQ(GroupCodeValue::TransformValue(code), type) << code;
}

// Compares a hand-written list of names and sections with the registered classes, then builds the
// maps of all registered classes to catch declarations that cannot be mapped. A change to a
// class's name, marker or base shows up here.
TEST(Declarations, EveryRegisteredClass) {
    struct Expected {
        const char* fullName;
        const char* dxfName;
        std::vector<std::string> sections;
    };
    // DXF names are not unique: PolygonMesh and PolyfaceMesh are both POLYLINE, and a layer shares
    // its name with the layers table. The full class name is therefore the key for the search
    // below.
    const std::vector<Expected> expected = {
        {"Draftel.Tables.AppId", "APPID", {"AcDbSymbolTableRecord", "AcDbRegAppTableRecord"}},
        {"Draftel.Tables.BlockRecord", "BLOCK_RECORD", {"AcDbSymbolTableRecord", "AcDbBlockTableRecord"}},
        {"Draftel.Tables.DimensionStyle", "DIMSTYLE", {"AcDbSymbolTableRecord", "AcDbDimStyleTableRecord"}},
        {"Draftel.Tables.Layer", "LAYER", {"AcDbSymbolTableRecord", "AcDbLayerTableRecord"}},
        {"Draftel.Tables.LineType", "LTYPE", {"AcDbSymbolTableRecord", "AcDbLinetypeTableRecord"}},
        {"Draftel.Tables.TextStyle", "STYLE", {"AcDbSymbolTableRecord", "AcDbTextStyleTableRecord"}},
        {"Draftel.Tables.UCS", "UCS", {"AcDbSymbolTableRecord", "AcDbUCSTableRecord"}},
        {"Draftel.Tables.View", "VIEW", {"AcDbSymbolTableRecord", "AcDbViewTableRecord"}},
        {"Draftel.Tables.VPort", "VPORT", {"AcDbSymbolTableRecord", "AcDbViewportTableRecord"}},
        {"Draftel.Tables.Collections.LayersTable", "LAYER", {"AcDbSymbolTable"}},
        {"Draftel.Tables.Collections.VPortsTable", "VPORT", {"AcDbSymbolTable"}},
        {"Draftel.Entities.Seqend", "SEQEND", {"AcDbEntity"}},
        {"Draftel.Blocks.Block", "BLOCK", {"AcDbEntity", "AcDbBlockBegin"}},
        {"Draftel.Blocks.BlockEnd", "ENDBLK", {"AcDbEntity", "AcDbBlockEnd"}},
        {"Draftel.Objects.CadDictionary", "DICTIONARY", {"AcDbDictionary"}},
        {"Draftel.Objects.DictionaryVariable", "DICTIONARYVAR", {"DictionaryVariables"}},
        {"Draftel.Entities.Solid", "SOLID", {"AcDbEntity", "AcDbTrace"}},
        {"Draftel.Entities.Face3D", "3DFACE", {"AcDbEntity", "AcDbFace"}},
        {"Draftel.Entities.Mesh", "MESH", {"AcDbEntity", "AcDbSubDMesh"}},
        {"Draftel.Entities.MLine", "MLINE", {"AcDbEntity", "AcDbMline"}},
        {"Draftel.Entities.Viewport", "VIEWPORT", {"AcDbEntity", "AcDbViewport"}},
        {"Draftel.Objects.Group", "GROUP", {"AcDbGroup"}},
        {"Draftel.Objects.MLineStyle", "MLINESTYLE", {"AcDbMlineStyle"}},
        {"Draftel.Objects.MultiLeaderStyle", "MLEADERSTYLE", {"AcDbMLeaderStyle"}},
        {"Draftel.Objects.XRecord", "XRECORD", {"AcDbXrecord"}},
        {"Draftel.Objects.SortEntitiesTable", "SORTENTSTABLE", {"AcDbSortentsTable"}},
        {"Draftel.Objects.SpatialFilter", "SPATIAL_FILTER", {"AcDbFilter", "AcDbSpatialFilter"}},
        {"Draftel.Entities.LwPolyline", "LWPOLYLINE", {"AcDbEntity", "AcDbPolyline"}},
        {"Draftel.Entities.PolygonMesh", "POLYLINE", {"AcDbEntity", "AcDbPolygonMesh"}},
        {"Draftel.Entities.PolyfaceMesh", "POLYLINE", {"AcDbEntity", "AcDbPolyFaceMesh"}},
        {"Draftel.Entities.Shape", "SHAPE", {"AcDbEntity", "AcDbShape"}},
        {"Draftel.Entities.Tolerance", "TOLERANCE", {"AcDbEntity", "AcDbFcf"}},
        {"Draftel.Entities.ProxyEntity", "ACAD_PROXY_ENTITY", {"AcDbEntity", "AcDbProxyEntity"}},
        {"Draftel.Objects.ProxyObject", "ACAD_PROXY_OBJECT", {"AcDbProxyObject"}},
        {"Draftel.Entities.Ole2Frame", "OLE2FRAME", {"AcDbEntity", "AcDbOle2Frame"}},
        {"Draftel.Entities.Solid3D", "3DSOLID", {"AcDbEntity", "AcDbModelerGeometry", "AcDb3dSolid"}},
        {"Draftel.Entities.Region", "REGION", {"AcDbEntity", "AcDbModelerGeometry"}},
        {"Draftel.Entities.CadBody", "BODY", {"AcDbEntity", "AcDbModelerGeometry"}},
        {"Draftel.Entities.ExtrudedSurface", "EXTRUDEDSURFACE",
         {"AcDbEntity", "AcDbModelerGeometry", "AcDbSurface", "AcDbExtrudedSurface"}},
        {"Draftel.Entities.AecEntities.Wall", "AEC_WALL", {"AcDbEntity", "AecDbWall"}},
        {"Draftel.Entities.Mechanical.AcmBalloon", "ACMBALLOON", {"AcDbEntity", "AcmBalloon"}},
        {"Draftel.Objects.AEC.AecBinRecord", "BINRECORD", {"BinRecord"}},
        {"Draftel.Objects.PlotSettings", "PLOTSETTINGS", {"AcDbPlotSettings"}},
        {"Draftel.Objects.Layout", "LAYOUT", {"AcDbPlotSettings", "AcDbLayout"}},
        {"Draftel.Objects.Scale", "SCALE", {"AcDbScale"}},
        {"Draftel.Objects.VisualStyle", "VISUALSTYLE", {"AcDbVisualStyle"}},
    };
    for (const auto& e : expected) {
        const ClassInfo* info = nullptr;
        for (const ClassInfo* candidate : RegisteredClasses()) {
            // The names are C strings from different places, so their text is compared; == would
            // compare addresses.
            if (std::strcmp(candidate->FullName, e.fullName) == 0) info = candidate;
        }
        // The pointer is dereferenced next, so an unregistered class ends the test, and the
        // streamed name tells which one it was.
        ASSERT_NE(info, nullptr) << e.fullName;
        EXPECT_TRUE(info->DerivesFrom(CadObject::StaticTypeInfo())) << e.fullName;
        const DxfMap map = DxfMap::Create(*info);
        EXPECT_EQ(map.Name, e.dxfName) << e.fullName;
        EXPECT_EQ(sectionNames(map), e.sections) << e.fullName;
    }
    // Every registered class builds its type map, and every class with its own marker its class map.
    for (const ClassInfo* info : RegisteredClasses()) {
        // A most derived class declared empty has no section to receive its properties; neither has
        // the viewport entity header, which is never written.
        if (info->Base && !info->SubclassIsEmpty && info->Kind != ObjectKind::ViewportEntityHeader) {
            // Root classes, which have no base, are left out as well.
            EXPECT_NO_THROW(DxfMap::Create(*info)) << info->FullName;
        }
        if (info->SubclassMarker) {
            EXPECT_NO_THROW(DxfClassMap::Create(*info)) << info->FullName;
        }
    }
    // Asked for directly, TableEntry has no derived class whose section could take its codes, so
    // the map cannot be built.
    EXPECT_THROW(DxfMap::Create<Tables::TableEntry>(), InvalidOperationException);
    {
    }
}

}  // namespace

namespace {

// ValueType decides what SetValue takes: it accepts, converts or refuses the new value. The one
// object is reused, so each step sets the type before it sets a value.
TEST(CadValueTest, AcceptsAndRefusesByValueType) {
    CadValue value;
    // The initial value type accepts text; the restrictions start once a specific type is chosen.
    value.SetValue(std::string("anything"));
    value.ValueType = CadValueType::Long;
    value.SetValue(std::int32_t{7});
    // A refused value must not disturb the stored one, so the 7 is still there afterwards.
    EXPECT_THROW(value.SetValue(2.5), InvalidOperationException);
    EXPECT_EQ(std::get<std::int32_t>(value.GetValue()), 7);
    EXPECT_EQ(value.ToString(), "7");
    value.ValueType = CadValueType::Point2D;
    // Points are fitted to the number of coordinates: the third is dropped here, giving (1, 2),
    // and in the other direction a missing Z becomes 0.
    value.SetValue(Vexmath::XYZ(1, 2, 3));
    EXPECT_EQ(std::get<Vexmath::XY>(value.GetValue()), Vexmath::XY(1, 2));
    value.ValueType = CadValueType::Point3D;
    value.SetValue(Vexmath::XY(4, 5));
    EXPECT_EQ(std::get<Vexmath::XYZ>(value.GetValue()), Vexmath::XYZ(4, 5, 0));
    value.ValueType = CadValueType::Buffer;
    EXPECT_THROW(value.SetValue(std::int32_t{1}), InvalidOperationException);
    value.ValueType = CadValueType::Handle;
    EXPECT_THROW(value.SetValue(std::string("x")), InvalidOperationException);
    // A handle value takes the object itself, not text. It prints as the object's name and handle,
    // and the handle is 0 because the marker is in no document.
    value.SetValue(std::shared_ptr<CadObject>(std::make_shared<TestObjects::Marker>()));
    EXPECT_EQ(value.ToString(), "MARKER:0");
}

}  // namespace
