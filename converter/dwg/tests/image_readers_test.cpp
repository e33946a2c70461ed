/*
 * Checks how object records of raster images, wipeouts, PDF underlays and their definition objects
 * become model objects. A test writes a record value by value into the fixture's stream, calls
 * read with the handles to load, then fetches the objects by handle and compares them and the
 * collected notices with what was written. The order of the writes is the record layout itself, so
 * a value moved, added or dropped shifts the fields after it. Type numbers mean something to the
 * reader only once addClass has bound them to a class name, which the fixture's constructor does
 * for the whole set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ObjectReaderFixture.h"
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/PdfUnderlay.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/Objects/RasterVariables.h"
#include "draftel/Objects/UnderlayDefinition.h"

namespace objectreading {
namespace {

using Vexmath::XY;

// DWG gives numbers from 500 upwards to the classes a drawing declares itself, so these must be
// distinct and match the names registered below.
constexpr std::int16_t imageClass = 500;
constexpr std::int16_t wipeoutClass = 501;
constexpr std::int16_t imageDefinitionClass = 502;
constexpr std::int16_t pdfUnderlayClass = 503;
constexpr std::int16_t rasterVariablesClass = 504;
constexpr std::int16_t pdfDefinitionClass = 505;

// Raw doubles take a full 64 bits each, whereas the bd values used elsewhere are stored with a
// two-bit prefix and vary in length. The two forms cannot be exchanged.
void raw2d(Bits& bits, XY point) {
    bits.rd(point.X);
    bits.rd(point.Y);
}

// The defaults describe an image with a rectangular clip and adjustments within 0 to 100, so a
// test sets only the values it is about.
struct ImageRecord {
    std::uint8_t brightness = 60;
    std::uint8_t contrast = 40;
    std::uint8_t fade = 10;
    // 1 writes the vertices without a count, 2 writes a count in front of them, and other values
    // write no boundary at all.
    std::int16_t clipType = 1;
    std::vector<XY> vertices{XY(0, 0), XY(640, 480)};
    // The count a polygon claims; the vertex count when not set.
    std::int32_t claimedCount = -1;
};

class ImageReaders : public ObjectReader {
protected:
    ImageReaders() {
        addClass(imageClass, "IMAGE", true);
        addClass(wipeoutClass, "WIPEOUT", true);
        addClass(imageDefinitionClass, "IMAGEDEF", false);
        addClass(pdfUnderlayClass, "PDFUNDERLAY", true);
        addClass(rasterVariablesClass, "RASTERVARIABLES", false);
        addClass(pdfDefinitionClass, "PDFDEFINITION", false);
    }

    void addImage(std::int16_t type, std::uint64_t handle, const ImageRecord& r) {
        // The lambda fills two separate streams. Order matters within main and within handles, but
        // not between the two.
        stream.add(handle, records::record(type, handle, [&](Bits& main, Bits& handles) {
                       records::entityCommon(main, handles, 0x10);
                       main.bl(0);                                // class version
                       main.point(Vexmath::XYZ(5, 6, 0));         // insertion point
                       main.point(Vexmath::XYZ(0.5, 0, 0));       // U vector
                       main.point(Vexmath::XYZ(0, 0.5, 0));       // V vector
                       raw2d(main, XY(640, 480));                 // size
                       main.bs(7);                                // display flags
                       main.bit(true);                            // clipping on
                       main.rc(r.brightness);
                       main.rc(r.contrast);
                       main.rc(r.fade);
                       main.bs(r.clipType);
                       // A claim of zero or more replaces the true count. With claimedCount
                       // 100000000 and the two default vertices, the record announces a hundred
                       // million points and holds two.
                       if (r.clipType == 2) main.bl(r.claimedCount >= 0 ? r.claimedCount : std::int32_t(r.vertices.size()));
                       if (r.clipType == 1 || r.clipType == 2) {
                           for (const XY& v : r.vertices) raw2d(main, v);
                       }
                       // Code 5 is a hard pointer and code 3 a hard owner reference. Tests that
                       // use this record do not put either target in the stream, and reading it is
                       // still expected to give no notice about them.
                       handles.h(5, 0x60);  // definition
                       handles.h(3, 0x61);  // reactor
                   }));
    }
};

TEST_F(ImageReaders, AnImageTakesItsPlacementAdjustmentsAndBoundary) {
    const struct {
        const char* label;
        std::int16_t clipType;
        std::vector<XY> vertices;
    } cases[] = {
        {"rectangle", 1, {XY(0, 0), XY(640, 480)}},
        {"polygon", 2, {XY(0, 0), XY(640, 0), XY(320, 480)}},
        {"no clip", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one fixture under one handle, so the stream and the notices of the case
        // before must go first.
        stream = {};
        notices.clear();
        ImageRecord r;
        r.clipType = c.clipType;
        r.vertices = c.vertices;
        addImage(imageClass, 0x2A, r);
        read({0x2A});
        EXPECT_EQ(notices, std::vector<Notice>{});
        const auto image = object<Entities::RasterImage>(0x2A);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->InsertPoint, Vexmath::XYZ(5, 6, 0));
        EXPECT_EQ(image->UVector, Vexmath::XYZ(0.5, 0, 0));
        EXPECT_EQ(image->Size, XY(640, 480));
        EXPECT_EQ(static_cast<int>(image->Flags), 7);
        EXPECT_TRUE(image->ClippingState);
        EXPECT_EQ(image->Brightness(), 60);
        EXPECT_EQ(image->Contrast(), 40);
        EXPECT_EQ(image->Fade(), 10);
        EXPECT_EQ(image->ClipBoundaryVertices, c.vertices);
    }
}

// Brightness 101 is the first value past the limit and fade 250 is far beyond it; both end at 100.
// Contrast stays at 40 and gives no warning. The record is a wipeout, which shares the image's
// layout.
TEST_F(ImageReaders, AnAdjustmentAboveAHundredIsClampedWithAWarning) {
    ImageRecord r;
    r.brightness = 101;
    r.fade = 250;
    addImage(wipeoutClass, 0x2A, r);
    read({0x2A});
    const auto wipeout = object<Entities::Wipeout>(0x2A);
    ASSERT_TRUE(wipeout);
    EXPECT_EQ(wipeout->Brightness(), 100);
    EXPECT_EQ(wipeout->Contrast(), 40);
    EXPECT_EQ(wipeout->Fade(), 100);
    EXPECT_EQ(wipeout->ClipBoundaryVertices.size(), 2u);
    // The messages give the handle in decimal, so 0x2A appears as 42. The warnings follow the
    // order of the fields in the record, brightness before fade.
    EXPECT_EQ(notices, (std::vector<Notice>{
                           {NotificationType::Warning, "Brightness value 101 of WIPEOUT 42 is above 100; it is kept as 100."},
                           {NotificationType::Warning, "Fade value 250 of WIPEOUT 42 is above 100; it is kept as 100."}}));
}

// At 16 bytes for a raw point, the claimed vertices would need 1.6 GB, while the record holds 32
// bytes of them. The expected result is no object and a single error.
TEST_F(ImageReaders, AClipPolygonClaimingMoreVerticesThanTheRecordHoldsFailsAlone) {
    ImageRecord r;
    r.clipType = 2;
    r.claimedCount = 100000000;
    addImage(imageClass, 0x2A, r);
    read({0x2A});
    EXPECT_FALSE(object<Entities::RasterImage>(0x2A));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].type, NotificationType::Error);
}

// These are objects and not entities, so their records start with objectCommon where the images
// use entityCommon. All three are loaded by one read call.
TEST_F(ImageReaders, DefinitionAndSettingsObjectsTakeTheirFields) {
    stream.add(0x60, records::record(imageDefinitionClass, 0x60, [](Bits& main, Bits& handles) {
                   records::objectCommon(main, handles, 0x0C);
                   main.bl(0);
                   raw2d(main, XY(1024, 768));
                   main.tv("C:\\pictures\\plant.jpg");
                   main.bit(true);
                   main.rc(5);
                   raw2d(main, XY(0.25, 0.25));
               }));
    stream.add(0x62, records::record(rasterVariablesClass, 0x62, [](Bits& main, Bits& handles) {
                   records::objectCommon(main, handles, 0x0C);
                   main.bl(0);
                   main.bs(1);  // frame shown
                   main.bs(0);  // draft quality
                   main.bs(5);  // inches
               }));
    stream.add(0x63, records::record(pdfDefinitionClass, 0x63, [](Bits& main, Bits& handles) {
                   records::objectCommon(main, handles, 0x0C);
                   main.tv("sheets.pdf");
                   main.tv("");
               }));
    read({0x60, 0x62, 0x63});
    const auto definition = object<Objects::ImageDefinition>(0x60);
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->Size, XY(1024, 768));
    EXPECT_EQ(definition->FileName, "C:\\pictures\\plant.jpg");
    EXPECT_TRUE(definition->IsLoaded);
    EXPECT_EQ(definition->Units, Objects::ResolutionUnit::Inches);
    EXPECT_EQ(definition->DefaultSize, XY(0.25, 0.25));
    const auto variables = object<Objects::RasterVariables>(0x62);
    ASSERT_TRUE(variables);
    EXPECT_TRUE(variables->IsDisplayFrameShown);
    EXPECT_EQ(variables->DisplayQuality, Objects::ImageDisplayQuality::Draft);
    EXPECT_EQ(variables->Units, Objects::ImageUnits::Inches);
    const auto pdf = object<Objects::PdfUnderlayDefinition>(0x63);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->File, "sheets.pdf");
    EXPECT_EQ(pdf->Page(), std::string());
}

TEST_F(ImageReaders, APdfUnderlayTakesItsPlacementAndBoundaryAndCountsAreChecked) {
    // Returns a writer, so one layout serves both records. The inner lambda runs after this call
    // has returned and must therefore capture claimed by value.
    const auto underlay = [](std::int32_t claimed) {
        return [claimed](Bits& main, Bits& handles) {
            records::entityCommon(main, handles, 0x10);
            main.point(Vexmath::XYZ(0, 0, 1));
            // The second point is the insertion point; the one before it is not compared below.
            main.point(Vexmath::XYZ(10, 20, 0));
            main.bd(0.5);   // rotation
            main.bd(2.0);   // x scale
            main.bd(-3.0);  // y scale
            main.bd(1.0);   // z scale
            main.rc(3);     // flags
            main.rc(80);    // contrast
            main.rc(20);    // fade
            handles.h(5, 0x63);
            main.bl(claimed);
            raw2d(main, XY(1, 2));
            raw2d(main, XY(3, 4));
        };
    };
    stream.add(0x2A, records::record(pdfUnderlayClass, 0x2A, underlay(2)));
    stream.add(0x2B, records::record(pdfUnderlayClass, 0x2B, underlay(50000000)));
    // Both records go through the same call, so 0x2A must arrive complete although 0x2B claims
    // 50000000 vertices and holds two.
    read({0x2A, 0x2B});
    const auto pdf = object<Entities::PdfUnderlay>(0x2A);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->InsertPoint, Vexmath::XYZ(10, 20, 0));
    EXPECT_EQ(pdf->Rotation, 0.5);
    EXPECT_EQ(pdf->XScale(), 2.0);
    EXPECT_EQ(pdf->YScale(), -3.0);
    EXPECT_EQ(static_cast<int>(pdf->Flags), 3);
    EXPECT_EQ(pdf->Contrast(), 80);
    EXPECT_EQ(pdf->Fade(), 20);
    EXPECT_EQ(pdf->ClipBoundaryVertices, (std::vector<XY>{XY(1, 2), XY(3, 4)}));
    EXPECT_FALSE(object<Entities::PdfUnderlay>(0x2B));
}

}  // namespace
}  // namespace objectreading
