/*
 * Feeds hand-made object records to the object reader, once as an R2000 and once as an R2004
 * drawing, and checks the model objects that come out. The fixture registers four class numbers
 * and wraps the fields of a record in the common object data of the version under test. A test
 * adds records to the shared stream under their handles, calls read with the handles it wants,
 * then looks at objects, templates and notices. The field writers mirror the readers: a value
 * written out of order or in another width makes the reader misread what comes after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ObjectReaderFixture.h"
#include "ObjectRecordBuilder.h"
#include "draftel/Objects/AcdbPlaceHolder.h"
#include "draftel/Objects/BookColor.h"
#include "draftel/Objects/GeoData.h"
#include "draftel/Objects/Material.h"
#include "draftel/dwg/templates/CadGeoDataTemplate.h"

// Colour-book colours, geographic data, materials and placeholders on hand-made records of an R2000
// and an R2004 drawing: each is dispatched by its class name (the placeholder also by its fixed
// type), keeps what it reads and fails alone when its record cannot hold what it claims.
namespace materialcolorgeo {

using namespace Draftel;
using namespace Draftel::IO::DWG;
using objectreading::Notice;
using objectreading::ObjectReader;
using records::Bits;

// Types from 500 on are class numbers, which the reader looks up among the drawing's classes. The
// numbers carry no meaning of their own; they only have to match the ones registered in the
// fixture.
constexpr std::int16_t DbColorClass = 500;
constexpr std::int16_t GeoDataClass = 501;
constexpr std::int16_t MaterialClass = 502;
constexpr std::int16_t PlaceHolderClass = 503;

// The test parameter is the drawing version and goes straight to the base reader, so a TEST_P here
// runs once for each version listed at the end.
class MaterialColorGeoRecords : public ObjectReader, public ::testing::WithParamInterface<ACadVersion> {
protected:
    // The classes have to be registered before read is called, because a record with an unknown
    // class number gives a warning and no object. The false marks a class of objects; entity
    // classes are registered with true.
    MaterialColorGeoRecords() : ObjectReader(GetParam()) {
        addClass(DbColorClass, "DBCOLOR", false);
        addClass(GeoDataClass, "GEODATA", false);
        addClass(MaterialClass, "MATERIAL", false);
        addClass(PlaceHolderClass, "ACDBPLACEHOLDER", false);
    }
    bool r2004() const { return version >= ACadVersion::AC1018; }

    // The two versions differ in how they say that there is no extension dictionary. R2004 sets a
    // bit in the main data and stores no handle; R2000 has no such bit and stores a null handle
    // after the owner's. Using the wrong form would shift the later reads by one bit or by one
    // handle.
    records::Bytes objectRecord(std::int16_t type, std::uint64_t handle,
                                const std::function<void(Bits& main, Bits& handles)>& fields) {
        const bool later = r2004();
        return records::record(type, handle, [&](Bits& main, Bits& handles) {
            main.bl(0);                 // reactors
            if (later) main.bit(true);  // no extension dictionary
            handles.h(4, 0x0C);         // owner
            if (!later) handles.h(3, 0);
            fields(main, handles);
        });
    }

    // Picks out the errors, so that a test can demand that none occurred without also ruling out
    // warnings.
    std::vector<Notice> errors() const {
        std::vector<Notice> found;
        for (const auto& n : notices) {
            if (n.type == NotificationType::Error) found.push_back(n);
        }
        return found;
    }
};

TEST_P(MaterialColorGeoRecords, ABookColorKeepsItsNamesAndColour) {
    // Index 5 is written for both versions, but in R2004 the long form follows and decides the
    // colour, which is then a true colour and not index 5.
    stream.add(0x30, objectRecord(DbColorClass, 0x30, [this](Bits& main, Bits&) {
        main.bs(5);
        if (!r2004()) return;
        // 0xFF in bits 16 to 23, 0x80 in bits 8 to 15: the model's 24-bit value is 0x0080FF.
        main.bl(0x00FF8000);
        // The two low bits of this byte announce the two names that follow, so the value has to
        // agree with the number of texts written.
        main.rc(3);
        main.tv("Warm 10");
        main.tv("Shop book");
    }));
    read({0x30});
    EXPECT_EQ(errors(), std::vector<Notice>{});
    const auto color = object<Objects::BookColor>(0x30);
    ASSERT_TRUE(color);
    if (r2004()) {
        EXPECT_EQ(color->ColorName, "Warm 10");
        EXPECT_EQ(color->BookName, "Shop book");
        // The name is joined from the book and the colour with a dollar sign between them.
        EXPECT_EQ(color->Name(), "Shop book$Warm 10");
        ASSERT_TRUE(color->Color.IsTrueColor());
        EXPECT_EQ(color->Color.TrueColor(), 0x0080FFu);
    } else {
        // Before R2004 the record holds the index alone.
        EXPECT_EQ(color->Color.Index(), 5);
        EXPECT_EQ(color->Name(), "");
    }
}

// Claimed and written counts are held apart so that a record can promise more than it carries:
// points 2'000'000'000 with pointsWritten 1 puts a single point behind a huge count.
struct GeoFields {
    std::int32_t version;
    std::int32_t points;
    std::int32_t faces;
    int pointsWritten;
    int facesWritten;
};

// Writes one of two layouts: version 1 gives the first, any other value the later one. The head up
// to the coordinate type and the tail from the three tags on are common to both; the part between
// them differs in order as well as in content.
void geoDataFields(Bits& main, Bits& handles, const GeoFields& f) {
    main.bl(f.version);
    handles.h(5, 0x1F);  // host block
    main.bs(2);          // projected grid
    if (f.version == 1) {
        main.point({10, 20, 0});  // reference point
        main.bl(4);               // both units
        main.point({1, 2, 0});    // design point
        main.point({0, 0, 0});
        main.point({0, 0, 1});    // up
        main.bd(0.0);             // north angle
        main.point({0, 0, 0});
        main.tv("CS-A");
        main.tv("<rss/>");
        main.bd(2.5);             // both scales
        main.tv("");
        main.tv("");
    } else {
        // The design point comes first here and the reference point second, the other way round
        // from the first layout. Their values differ so that a swap would show.
        main.point({1, 2, 0});
        main.point({10, 20, 0});
        main.bd(1.0);
        main.bl(1);  // horizontal: inches
        main.bd(3.0);
        main.bl(6);  // vertical: metres
        main.point({0, 0, 1});
        main.rd(0.6);
        main.rd(0.8);
        main.bl(3);
        main.bd(0.5);
        main.bit(true);
        main.bd(12.0);
        main.bd(6371000.0);
        main.tv("CS-B");
        main.tv("<rss/>");
    }
    main.tv("from");
    main.tv("to");
    main.tv("coverage");
    main.bl(f.points);
    // A point is a source pair and a destination pair of raw doubles. Point 1 becomes (1, 1.5) and
    // (101, 201): four different numbers, so a mixed-up order is seen.
    for (int i = 0; i < f.pointsWritten; ++i) {
        main.rd(i);
        main.rd(i + 0.5);
        main.rd(100.0 + i);
        main.rd(200.0 + i);
    }
    main.bl(f.faces);
    // Faces are triples of point indexes; face 0 is (0, 1, 2) and a second one would be (0, 1, 3).
    for (int i = 0; i < f.facesWritten; ++i) {
        main.bl(0);
        main.bl(1);
        main.bl(i + 2);
    }
}

TEST_P(MaterialColorGeoRecords, GeographicDataOfBothLayoutsKeepsPointsMeshAndHostBlock) {
    stream.add(0x40, objectRecord(GeoDataClass, 0x40, [](Bits& main, Bits& handles) {
        geoDataFields(main, handles, {2, 2, 1, 2, 1});
    }));
    stream.add(0x41, objectRecord(GeoDataClass, 0x41, [](Bits& main, Bits& handles) {
        geoDataFields(main, handles, {1, 0, -3, 0, 0});
    }));
    read({0x40, 0x41});
    EXPECT_EQ(errors(), std::vector<Notice>{});

    const auto later = object<Objects::GeoData>(0x40);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->Version, Objects::GeoDataVersion::R2010);
    EXPECT_EQ(later->CoordinatesType, Objects::DesignCoordinatesType::ProjectedGrid);
    EXPECT_EQ(later->DesignPoint, Vexmath::XYZ(1, 2, 0));
    EXPECT_EQ(later->ReferencePoint, Vexmath::XYZ(10, 20, 0));
    EXPECT_EQ(later->HorizontalUnits, Tables::UnitsType::Inches);
    EXPECT_EQ(later->VerticalUnits, Tables::UnitsType::Meters);
    EXPECT_EQ(later->VerticalUnitScale, 3.0);
    EXPECT_EQ(later->NorthDirection, Vexmath::XY(0.6, 0.8));
    EXPECT_EQ(later->ScaleEstimationMethod, Objects::ScaleEstimationType::GridScaleAtReferencePoint);
    EXPECT_TRUE(later->EnableSeaLevelCorrection);
    EXPECT_EQ(later->CoordinateProjectionRadius, 6371000.0);
    EXPECT_EQ(later->CoordinateSystemDefinition, "CS-B");
    EXPECT_EQ(later->ObservationCoverageTag, "coverage");
    ASSERT_EQ(later->Points.size(), 2u);
    EXPECT_EQ(later->Points[1].Source, Vexmath::XY(1, 1.5));
    EXPECT_EQ(later->Points[1].Destination, Vexmath::XY(101, 201));
    ASSERT_EQ(later->Faces.size(), 1u);
    EXPECT_EQ(later->Faces[0].Index3, 2);
    // The host block is a reference to another object, so its handle is looked for in the template
    // and not in the object itself.
    std::shared_ptr<IO::Templates::CadTemplate> found;
    ASSERT_TRUE(builder->TryGetObjectTemplate(0x40, found));
    const auto geoTemplate = std::dynamic_pointer_cast<IO::Templates::CadGeoDataTemplate>(found);
    ASSERT_TRUE(geoTemplate);
    EXPECT_EQ(geoTemplate->HostBlockHandle, 0x1Fu);

    // The first layout: one units value and one scale for both directions, north as an angle, and a
    // negative face count that reads nothing.
    const auto first = object<Objects::GeoData>(0x41);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->HorizontalUnits, Tables::UnitsType::Millimeters);
    EXPECT_EQ(first->VerticalUnits, Tables::UnitsType::Millimeters);
    EXPECT_EQ(first->HorizontalUnitScale, 2.5);
    EXPECT_EQ(first->VerticalUnitScale, 2.5);
    // The record's angle of 0 becomes a direction along y. The cosine of the double nearest to
    // half of pi is about 6e-17 and not 0, so the expected x is computed.
    EXPECT_EQ(first->NorthDirection, Vexmath::XY(std::cos(1.5707963267948966), 1.0));
    EXPECT_EQ(first->CoordinateSystemDefinition, "CS-A");
    EXPECT_TRUE(first->Points.empty());
    EXPECT_TRUE(first->Faces.empty());
}

TEST_P(MaterialColorGeoRecords, MeshCountsTheRecordCannotHoldFailTheRecordAlone) {
    // A count of two billion points or faces would ask for gigabytes: it is refused before anything
    // is allocated, and the next record still reads.
    stream.add(0x40, objectRecord(GeoDataClass, 0x40, [](Bits& main, Bits& handles) {
        // A point is four raw doubles, 32 bytes, so two billion of them would need 64 GB of
        // record. The count still fits a signed 32-bit value, so it does not turn into a negative
        // count.
        geoDataFields(main, handles, {2, 2'000'000'000, 0, 1, 0});
    }));
    stream.add(0x41, objectRecord(GeoDataClass, 0x41, [](Bits& main, Bits& handles) {
        // A point count of 0 takes the reader past the points, so that here it is the face count
        // that gets refused.
        geoDataFields(main, handles, {2, 0, 2'000'000'000, 0, 1});
    }));
    stream.add(0x42, objectRecord(GeoDataClass, 0x42, [](Bits& main, Bits& handles) {
        geoDataFields(main, handles, {2, 1, 1, 1, 1});
    }));
    read({0x40, 0x41, 0x42});
    EXPECT_FALSE(object<Objects::GeoData>(0x40));
    EXPECT_FALSE(object<Objects::GeoData>(0x41));
    const auto whole = object<Objects::GeoData>(0x42);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Points.size(), 1u);
    EXPECT_EQ(whole->Faces.size(), 1u);
    EXPECT_EQ(errors().size(), 2u);
}

// The defaults give a whole material, with the factor at its upper limit and a diffuse map that
// names a file. The tests change one of the two at a time.
struct MaterialFields {
    double diffuseFactor = 1.0;
    std::uint8_t diffuseSource = 1;
};

// The length of a map depends on its source: a file name follows for source 1, while for 0 and 2
// the map ends with the source byte.
void materialMap(Bits& main, std::uint8_t source, const std::string& file) {
    main.bd(0.75);  // blend factor
    main.rc(2);     // box
    main.rc(3);     // clamp
    main.rc(2);     // scale mapper
    // Values 0, 5, 10 and 15 of the 16 are 2.0, the diagonal of a 4 by 4 matrix.
    for (int i = 0; i < 16; ++i) main.bd(i % 5 == 0 ? 2.0 : 0.0);
    main.rc(source);
    if (source == 1) main.tv(file);
}

// The colour method steers what follows it: an override (1) has a factor and a colour, a current
// colour (0) has the factor alone. Nothing in the record marks where a block begins, so one wrong
// method byte would put the rest out of step.
void materialFields(Bits& main, const MaterialFields& f, bool r2007) {
    main.tv("Brushed steel");
    main.tv("for shafts");
    main.rc(1);  // ambient: override
    main.bd(0.25);
    main.bl(0x00102030);
    main.rc(0);  // diffuse: current
    main.bd(f.diffuseFactor);
    materialMap(main, f.diffuseSource, "steel.png");
    main.rc(0);  // specular
    main.bd(0.5);
    materialMap(main, 0, "");
    main.bd(0.9);  // gloss
    materialMap(main, 0, "");
    main.bd(0.8);  // opacity
    materialMap(main, 0, "");
    materialMap(main, 1, "bump.png");
    main.bd(1.5);  // refraction index
    materialMap(main, 0, "");
    if (r2007) {
        for (int i = 0; i < 3; ++i) main.bd(0.0);
        for (int i = 0; i < 3; ++i) main.bl(0);
    }
}

TEST_P(MaterialColorGeoRecords, AMaterialReadsItsColoursAndMaps) {
    const bool r2007 = version >= ACadVersion::AC1021;
    stream.add(0x50, objectRecord(MaterialClass, 0x50, [&](Bits& main, Bits&) { materialFields(main, {}, r2007); }));
    // A current scene as the diffuse source stores no file name; the specular block follows at once.
    stream.add(0x51, objectRecord(MaterialClass, 0x51, [&](Bits& main, Bits&) {
        materialFields(main, {1.0, 0}, r2007);
    }));
    read({0x50, 0x51});
    // The whole list of notices is compared here, not just the errors: factors within their range
    // must not cause a warning either.
    EXPECT_EQ(notices, std::vector<Notice>{});
    const auto material = object<Objects::Material>(0x50);
    ASSERT_TRUE(material);
    EXPECT_EQ(material->Name(), "Brushed steel");
    EXPECT_EQ(material->Description, "for shafts");
    EXPECT_EQ(material->AmbientColorMethod, Objects::ColorMethod::Override);
    EXPECT_EQ(material->AmbientColorFactor(), 0.25);
    // The byte order is reversed between record and model: the 0x10 in bits 16 to 23 of 0x00102030
    // ends up in the lowest byte, which gives 0x302010.
    EXPECT_EQ(material->AmbientColor.TrueColor(), 0x302010u);
    EXPECT_EQ(material->DiffuseMap.FileName, "steel.png");
    EXPECT_EQ(material->DiffuseMap.BlendFactor, 0.75);
    EXPECT_EQ(material->DiffuseMap.Projection, Objects::ProjectionMethod::Box);
    EXPECT_EQ(material->DiffuseMap.Tiling, Objects::TilingMethod::Clamp);
    EXPECT_EQ(material->DiffuseMap.AutoTransform, Objects::AutoTransformMethodFlags::ScaleMapper);
    EXPECT_EQ(material->DiffuseMap.Matrix.M00, 2.0);
    EXPECT_EQ(material->SpecularGlossFactor, 0.9);
    EXPECT_EQ(material->Opacity, 0.8);
    EXPECT_EQ(material->BumpMap.FileName, "bump.png");
    EXPECT_EQ(material->RefractionIndex, 1.5);
    const auto sceneMapped = object<Objects::Material>(0x51);
    ASSERT_TRUE(sceneMapped);
    EXPECT_FALSE(sceneMapped->DiffuseMap.FileName.has_value());
    EXPECT_EQ(sceneMapped->BumpMap.FileName, "bump.png");
}

TEST_P(MaterialColorGeoRecords, ARefusedFactorKeepsTheMaterialAndAProceduralMapDropsIt) {
    const bool r2007 = version >= ACadVersion::AC1021;
    stream.add(0x50, objectRecord(MaterialClass, 0x50, [&](Bits& main, Bits&) {
        // 1.0000001 lies just above the limit of 1, and the comparison with exactly 1.0 below
        // would fail if it were stored.
        materialFields(main, {1.0000001, 1}, r2007);
    }));
    stream.add(0x51, objectRecord(MaterialClass, 0x51, [&](Bits& main, Bits&) {
        materialFields(main, {1.0, 2}, r2007);
    }));
    read({0x50, 0x51});
    const auto kept = object<Objects::Material>(0x50);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->DiffuseColorFactor(), 1.0);
    // The reads after the refused value stay in step.
    EXPECT_EQ(kept->DiffuseMap.FileName, "steel.png");
    EXPECT_EQ(kept->RefractionIndex, 1.5);
    EXPECT_FALSE(object<Objects::Material>(0x51));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].type, NotificationType::Warning);
    // rfind with position 0 can match only at the start, so this checks how the message begins and
    // leaves its end open.
    EXPECT_EQ(notices[0].message.rfind("DiffuseColorFactor valid values are from 0 to 1.", 0), 0u) << notices[0].message;
    EXPECT_EQ(notices[1].type, NotificationType::Error);
}

TEST_P(MaterialColorGeoRecords, APlaceholderIsReadByItsFixedTypeAndItsClass) {
    // 80 is the fixed type and needs no registered class. The functions are empty because these
    // placeholder records hold nothing beyond the common object data.
    stream.add(0x60, objectRecord(80, 0x60, [](Bits&, Bits&) {}));
    stream.add(0x61, objectRecord(PlaceHolderClass, 0x61, [](Bits&, Bits&) {}));
    read({0x60, 0x61});
    EXPECT_EQ(notices, std::vector<Notice>{});
    EXPECT_TRUE(object<Objects::AcdbPlaceHolder>(0x60));
    EXPECT_TRUE(object<Objects::AcdbPlaceHolder>(0x61));
}

// The function supplies the suffix of the test names. Suffixes must be unique, so a further
// version needs a branch of its own here.
INSTANTIATE_TEST_SUITE_P(Versions, MaterialColorGeoRecords, ::testing::Values(ACadVersion::AC1015, ACadVersion::AC1018),
                         [](const auto& info) { return info.param == ACadVersion::AC1015 ? "R2000" : "R2004"; });

}  // namespace materialcolorgeo
