/*
 * Tests book colour names, material factors and maps, geographic data, the bookkeeping objects of
 * dynamic blocks, and the document's colour and material collections. Two themes recur: setters
 * that refuse a value and keep the old one, and objects that refer to a block without owning it.
 * The ownership tests drop the last strong pointer and then ask a weak one whether the object is
 * gone, so a stray shared pointer added to these classes would make them fail.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/BlockRepresentationData.h"
#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/CadDictionary.h"
#include "draftel/Objects/Collections/ColorCollection.h"
#include "draftel/Objects/Collections/MaterialCollection.h"
#include "draftel/Objects/DynamicBlockPurgePreventer.h"
#include "draftel/Objects/GeoData.h"
#include "draftel/Objects/Material.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using namespace Draftel::Objects;

namespace materialscolorsgeodata {

// The book is the text before the first dollar sign and the colour is the text after the last, so
// anything between them is lost: "A$middle$C" comes back as "A$C". Name() is put together from the
// two parts and need not equal what was set: "Book$" has an empty colour and gives an empty name.
TEST(BookColorName, SplitsAtTheFirstAndLastDollarAndComposesBookAndColour) {
    struct Case {
        const char* set;
        const char* book;
        const char* colour;
        const char* name;
    };
    const Case cases[] = {
        {"RAL CLASSIC$RAL 5010", "RAL CLASSIC", "RAL 5010", "RAL CLASSIC$RAL 5010"},
        {"A$middle$C", "A", "C", "A$C"},
        // Without "$" only the colour name changes; there is no book name yet.
        {"Warm 10", "", "Warm 10", "$Warm 10"},
        {"Book$", "Book", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        BookColor color;
        color.SetName(c.set);
        EXPECT_EQ(color.BookName, c.book);
        EXPECT_EQ(color.ColorName, c.colour);
        EXPECT_EQ(color.Name(), c.name);
    }
}

TEST(BookColorName, ANameWithoutDollarKeepsTheBookAndRaisesNoNameChange) {
    BookColor color;
    color.SetName("Shop$Red");
    int changes = 0;
    // The subscription starts after the first SetName, so that call is not counted. The counter's
    // address serves as the subscriber key.
    color.OnNameChanged.Subscribe(&changes, [&changes](OnNameChangedArgs&) { ++changes; });
    // Only the colour part changes here, and listeners are not told even though Name() now returns
    // other text. A name with a dollar sign, as below, raises the event once.
    color.SetName("Blue");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(color.Name(), "Shop$Blue");
    color.SetName("Other$Green");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(color.Name(), "Other$Green");
}

TEST(MaterialFactors, AcceptZeroToOneAndRefuseTheRestKeepingTheOldValue) {
    // Pointers to member functions let one loop run the same checks on the three factors, each
    // read back through its own getter.
    struct Setter {
        const char* name;
        void (Material::*set)(double);
        double (Material::*get)() const;
    };
    const Setter setters[] = {
        {"AmbientColorFactor", &Material::SetAmbientColorFactor, &Material::AmbientColorFactor},
        {"DiffuseColorFactor", &Material::SetDiffuseColorFactor, &Material::DiffuseColorFactor},
        {"SpecularColorFactor", &Material::SetSpecularColorFactor, &Material::SpecularColorFactor},
    };
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        Material material;
        // Both limits are included. Negative zero is accepted because it is not less than zero,
        // and it compares equal when read back.
        for (const double accepted : {1.0, 0.0, -0.0, 0.5}) {
            (material.*s.set)(accepted);
            EXPECT_EQ((material.*s.get)(), accepted);
        }
        (material.*s.set)(0.25);
        const std::string message = std::string(s.name) + " valid values are from 0 to 1.";
        // The limits have no tolerance: 1.0000001 and -1e-300 lie barely outside and are still
        // refused. The 0.25 stored before the loop must survive each refusal.
        for (const double refused : {1.0000001, -1e-300, 2.0}) {
            EXPECT_RAISES(ArgumentOutOfRangeException, (material.*s.set)(refused), message);
            EXPECT_EQ((material.*s.get)(), 0.25);
        }
    }
}

TEST(MaterialDefaults, ANewMaterialDiffusesWithPlanarTiledIdentityMaps) {
    const Material material("Global");
    EXPECT_EQ(material.Name(), "Global");
    EXPECT_EQ(material.ChannelFlags, MaterialChannelFlags::UseDiffuse);
    EXPECT_EQ(material.Opacity, 1.0);
    EXPECT_EQ(material.SpecularGlossFactor, 0.5);
    EXPECT_EQ(material.DiffuseColorFactor(), 1.0);
    // The six maps are separate members, so each is checked; a default changed in one of them
    // would otherwise go unnoticed.
    for (const Material::MapChannel* map : {&material.DiffuseMap, &material.SpecularMap, &material.ReflectionMap,
                                            &material.OpacityMap, &material.BumpMap, &material.RefractionMap}) {
        EXPECT_EQ(map->Matrix, Vexmath::Matrix4::Identity);
        EXPECT_EQ(map->Projection, ProjectionMethod::Planar);
        EXPECT_EQ(map->Tiling, TilingMethod::Tile);
        EXPECT_EQ(map->Source, MapSource::UseImageFile);
        EXPECT_EQ(map->BlendFactor, 1.0);
    }
}

TEST(GeoDataModel, DefaultsMeshPointTextAndHostBlock) {
    GeoData geo;
    EXPECT_EQ(geo.Version, GeoDataVersion::R2013);
    EXPECT_EQ(geo.HorizontalUnits, Tables::UnitsType::Meters);
    EXPECT_EQ(geo.VerticalUnits, Tables::UnitsType::Meters);
    EXPECT_EQ(geo.NorthDirection, Vexmath::XY(0, 1));
    EXPECT_EQ(geo.UpDirection, Vexmath::XYZ(0, 0, 1));
    EXPECT_EQ(geo.CoordinatesType, DesignCoordinatesType::LocalGrid);
    EXPECT_EQ(geo.ScaleEstimationMethod, ScaleEstimationType::None);

    const GeoData::GeoMeshPoint point{{1, 2}, {3, 4}};
    // The expected text is built from the points' own ToString, so this fixes only the labels and
    // their order, not how coordinates are written.
    EXPECT_EQ(point.ToString(), "src:" + Vexmath::XY(1, 2).ToString() + " dest:" + Vexmath::XY(3, 4).ToString());

    // Null is refused rather than used to clear the link, and the host block stays empty as it
    // was.
    EXPECT_RAISES(ArgumentNullException, geo.SetHostBlock(nullptr), "Value cannot be null.");
    EXPECT_FALSE(geo.HostBlock());
}

// The host block holds its geographic data through its extension dictionary; the data must not hold
// the block in turn, or neither (nor the drawing around them) is ever freed.
TEST(GeoDataModel, TheHostBlockIsNotKeptAliveByItsData) {
    auto host = std::make_shared<Tables::BlockRecord>("*Model_Space");
    auto geo = std::make_shared<GeoData>();
    geo->SetHostBlock(host);
    EXPECT_EQ(geo->HostBlock(), host);
    // The test watches through a weak pointer, since another shared one would keep the block alive
    // and hide the result.
    const std::weak_ptr<Tables::BlockRecord> watched = host;
    host.reset();
    EXPECT_TRUE(watched.expired());
    // After the block is gone the getter returns an empty pointer instead of a dangling one, so
    // callers have to test the result.
    EXPECT_FALSE(geo->HostBlock());
}

TEST(DynamicBlockBookkeeping, ClassRecordsAndDefaults) {
    struct Case {
        std::shared_ptr<Classes::DxfClass> record;
        const char* dxfName;
        const char* cppName;
        std::int16_t maintenance;
    };
    // The two classes agree in everything the loop compares except their names and the maintenance
    // number, 58 against 61.
    const Case cases[] = {
        {BlockRepresentationData().GetDxfClass(), "ACDB_BLOCKREPRESENTATION_DATA", "AcDbBlockRepresentationData", 58},
        {DynamicBlockPurgePreventer().GetDxfClass(), "ACDB_DYNAMICBLOCKPURGEPREVENTER_VERSION",
         "AcDbDynamicBlockPurgePreventer", 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dxfName);
        EXPECT_EQ(c.record->DxfName, c.dxfName);
        EXPECT_EQ(c.record->CppClassName, c.cppName);
        EXPECT_EQ(c.record->ApplicationName, "ObjectDBX Classes");
        EXPECT_EQ(static_cast<int>(c.record->ProxyFlags), 1153);
        EXPECT_EQ(c.record->ItemClassId(), 499);
        EXPECT_FALSE(c.record->IsAnEntity);
        EXPECT_FALSE(c.record->WasZombie);
        EXPECT_EQ(c.record->InstanceCount, 0);
        EXPECT_EQ(static_cast<int>(c.record->DwgVersion), 25);
        EXPECT_EQ(c.record->MaintenanceVersion, c.maintenance);
    }
    EXPECT_EQ(BlockRepresentationData().ObjectName(), "ACDB_BLOCKREPRESENTATION_DATA");
    // The marker can be read from the type without creating an object. Wrapping it in std::string
    // makes this a comparison of text.
    EXPECT_EQ(std::string(DynamicBlockPurgePreventer::StaticTypeInfo().SubclassMarker), "AcDbDynamicBlockPurgePreventer");
    EXPECT_EQ(BlockRepresentationData().Version, 0);
    EXPECT_FALSE(BlockRepresentationData().Block());
    EXPECT_EQ(DynamicBlockPurgePreventer().Version, 0);
    EXPECT_FALSE(DynamicBlockPurgePreventer().Block());
}

// Both objects live in the extension dictionary of the block they name (or of a reference to it):
// naming the block must not keep it, and through it themselves, alive.
TEST(DynamicBlockBookkeeping, TheNamedBlockIsNotKeptAliveByItsBookkeeping) {
    auto block = std::make_shared<Tables::BlockRecord>("DOOR");
    auto representation = std::make_shared<BlockRepresentationData>();
    auto preventer = std::make_shared<DynamicBlockPurgePreventer>();
    representation->SetBlock(block);
    preventer->SetBlock(block);
    // This closes the loop under test: the block holds its dictionary, the dictionary holds the
    // representation, and the representation names the block. The dictionary is created here, so
    // the next line can simply fetch it.
    block->CreateExtendedDictionary()->Add("AcDbRepData", representation);
    block->XDictionary()->Add("Preventer", preventer);
    EXPECT_EQ(representation->Block(), block);
    EXPECT_EQ(preventer->Block(), block);

    const std::weak_ptr<Tables::BlockRecord> watched = block;
    const std::weak_ptr<BlockRepresentationData> watchedRepresentation = representation;
    block.reset();
    // The local pointer has to go as well, so that the block's dictionary is the last place that
    // could hold the representation. The preventer is kept on purpose, to show that its link is
    // empty once the block is freed.
    representation.reset();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(watchedRepresentation.expired());
    EXPECT_FALSE(preventer->Block());
}

TEST(DocumentText, IsTheHeadersVersionText) {
    CadDocument document;
    document.Header->SetVersion(ACadVersion::AC1018);
    EXPECT_EQ(document.ToString(), "AC1018");
    // A document built with false has no version text to give, and asking for it yields an empty
    // string rather than an error.
    CadDocument bare(false);
    EXPECT_EQ(bare.ToString(), "");
}

}  // namespace materialscolorsgeodata

namespace materialscolorsgeodata {

TEST(DocumentCollections, ColorsAndMaterialsViewTheirRootDictionaries) {
    CadDocument document;
    ASSERT_TRUE(document.Colors());
    ASSERT_TRUE(document.Materials());
    EXPECT_EQ(document.Colors()->Dictionary()->Name(), "ACAD_COLOR");
    EXPECT_EQ(document.Materials()->Dictionary()->Name(), "ACAD_MATERIAL");

    auto color = std::make_shared<BookColor>();
    // The name has to be set before the colour is added, because the collection files it under
    // that name.
    color->SetName("Shop$Red");
    document.Colors()->Add(color);
    // Filed under the name entities write for it, and part of the drawing.
    EXPECT_EQ(document.Colors()->FindEntry("Shop$Red"), color);
    EXPECT_NE(color->Handle(), 0u);
}

}  // namespace materialscolorsgeodata
