/*
 * Checks the DXF records of raster images, wipeouts and PDF underlays together with those of the
 * definition, reactor and settings objects that go with them. Writing an entity has two results:
 * its groups, and the objects it refers to, which are queued in the probe's Holder for the objects
 * section. The tests look at both, because a handle written without its object being queued would
 * point at nothing in the file. Entities are added to the model space before writing, and images
 * also need their reactors built after that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "DxfRecordProbe.h"
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/PdfUnderlay.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/Objects/RasterVariables.h"
#include "draftel/Objects/UnderlayDefinition.h"
#include "draftel/Tables/BlockRecord.h"

using namespace Draftel;
using namespace Draftel::Entities;
using namespace Draftel::Objects;
using DxfRecordProbe::Groups;
using DxfRecordProbe::Probe;
using DxfRecordProbe::hex;
using DxfRecordProbe::record;
using Vexmath::XY;
using Vexmath::XYZ;

namespace {

// Compares pointers, so an equal copy does not count. Ask after the write, since writing is what
// fills the queue.
bool queued(const Probe& probe, const std::shared_ptr<CadObject>& object) {
    return std::find(probe.Holder.Objects.begin(), probe.Holder.Objects.end(), object) != probe.Holder.Objects.end();
}

// An image in the probe's model space with its definition filed and its reactor made.
std::shared_ptr<RasterImage> addImage(Probe& probe, std::vector<XY> boundary) {
    auto definition = std::make_shared<ImageDefinition>("plant");
    definition->FileName = "plant.jpg";
    auto image = std::make_shared<RasterImage>(definition);
    image->Size = XY(640, 480);
    image->ClipBoundaryVertices = std::move(boundary);
    // Must come before UpdateImageReactors, which makes the reactors for the document's images;
    // callers use DefinitionReactor straight away without a null check.
    probe.Document.ModelSpace()->Entities().Add(image);
    probe.Document.UpdateImageReactors();
    return image;
}

TEST(DxfImageRecords, ARectangularImageWritesItsCornersAndQueuesDefinitionAndReactor) {
    Probe probe;
    // Two opposite corners make a rectangle, written with 71 as 1 and a vertex count of 2. They
    // lie half a pixel outside the pixel centres: from -0.5 to 639.5 is the full width of 640.
    const auto image = addImage(probe, {XY(-0.5, -0.5), XY(639.5, 479.5)});
    // Differs from the 50 expected in group 282, so swapped groups would show.
    image->SetBrightness(70);
    const std::uint64_t definition = image->Definition()->Handle();
    const std::uint64_t reactor = image->DefinitionReactor->Handle();
    EXPECT_EQ(probe.WriteRecord(*image), (Groups{{100, "AcDbRasterImage"},
                                                 {90, "0"},
                                                 {10, "0"}, {20, "0"}, {30, "0"},
                                                 {11, "1"}, {21, "0"}, {31, "0"},
                                                 {12, "0"}, {22, "1"}, {32, "0"},
                                                 {13, "640"}, {23, "480"},
                                                 {340, hex(definition)},
                                                 {70, "0"},
                                                 {280, "0"},
                                                 {281, "70"},
                                                 {282, "50"},
                                                 {283, "0"},
                                                 {360, hex(reactor)},
                                                 {71, "1"},
                                                 {91, "2"},
                                                 {14, "-0.5"}, {24, "-0.5"},
                                                 {14, "639.5"}, {24, "479.5"}}));
    // The record names both objects by handle, in 340 and 360, so both have to reach the objects
    // section.
    EXPECT_TRUE(queued(probe, image->Definition()));
    EXPECT_TRUE(queued(probe, image->DefinitionReactor));
}

TEST(DxfImageRecords, APolygonalWipeoutIsWrittenClosedWithoutReactor) {
    Probe probe;
    auto wipeout = std::make_shared<Wipeout>();
    // More than two vertices make a polygon, 71 as 2. The outline is open here, and the writer
    // repeats the first point at the end, so five vertices are counted and written as six.
    wipeout->ClipBoundaryVertices = {XY(0, 0), XY(1, 0), XY(1, 1), XY(0, 1), XY(0.5, 2)};
    probe.Document.ModelSpace()->Entities().Add(wipeout);
    const Groups groups = probe.WriteRecord(*wipeout);
    // Has to stop the test, as front on an empty list is undefined.
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front(), (std::pair<int, std::string>{100, "AcDbWipeout"}));
    EXPECT_FALSE(DxfRecordProbe::HasCode(groups, 340));
    EXPECT_FALSE(DxfRecordProbe::HasCode(groups, 360));
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 71, "2"),
              (Groups{{71, "2"}, {91, "6"},
                      {14, "0"}, {24, "0"}, {14, "1"}, {24, "0"}, {14, "1"}, {24, "1"},
                      {14, "0"}, {24, "1"}, {14, "0.5"}, {24, "2"}, {14, "0"}, {24, "0"}}));
    // A wipeout refers to no definition or reactor, so nothing may be queued.
    EXPECT_TRUE(probe.Holder.Objects.empty());
}

TEST(DxfImageRecords, ImagesThatCannotBeWrittenAreLeftOutWithAWarning) {
    Probe probe;
    auto wipeout = std::make_shared<Wipeout>();
    // A single vertex describes no area, which makes the wipeout invalid.
    wipeout->ClipBoundaryVertices = {XY(0, 0)};
    probe.Document.ModelSpace()->Entities().Add(wipeout);
    EXPECT_TRUE(probe.WriteEntity(*wipeout).empty());
    // An image whose reactor was never made.
    auto image = std::make_shared<RasterImage>(std::make_shared<ImageDefinition>("x"));
    // The boundary is valid, leaving the absent reactor as the reason for the image being skipped.
    image->ClipBoundaryVertices = {XY(0, 0), XY(1, 1)};
    probe.Document.ModelSpace()->Entities().Add(image);
    EXPECT_TRUE(probe.WriteEntity(*image).empty());
    // Stops the test on a wrong count, because the next check reads the first entry.
    ASSERT_EQ(probe.Notifications.size(), 2u);
    // The handle is in decimal in the message, unlike the hexadecimal form in the records.
    EXPECT_EQ(probe.Notifications[0].second,
              "Invalid entity Draftel.Entities.Wipeout with handle " + std::to_string(wipeout->Handle()));
}

// The negative Y scale keeps its sign and the rotation is turned into degrees, pi / 2 to 90. The
// two clip vertices follow as plain 11 and 21 pairs with no count before them.
TEST(DxfImageRecords, APdfUnderlayWritesItsScaleRotationAndNormal) {
    Probe probe;
    auto underlay = std::make_shared<PdfUnderlay>(std::make_shared<PdfUnderlayDefinition>("sheets-1"));
    underlay->InsertPoint = XYZ(10, 20, 0);
    underlay->SetXScale(2);
    underlay->SetYScale(-3);
    underlay->Rotation = M_PI / 2;
    underlay->Normal = XYZ(0, 0, -1);
    underlay->SetFade(25);
    underlay->ClipBoundaryVertices = {XY(1, 2), XY(3, 4)};
    probe.Document.ModelSpace()->Entities().Add(underlay);
    EXPECT_EQ(probe.WriteRecord(*underlay), (Groups{{100, "AcDbUnderlayReference"},
                                                    {340, hex(underlay->Definition()->Handle())},
                                                    {10, "10"}, {20, "20"}, {30, "0"},
                                                    {41, "2"}, {42, "-3"}, {43, "1"},
                                                    {50, "90"},
                                                    {210, "0"}, {220, "0"}, {230, "-1"},
                                                    {280, "11"},
                                                    {281, "100"},
                                                    {282, "25"},
                                                    {11, "1"}, {21, "2"}, {11, "3"}, {21, "4"}}));
    EXPECT_TRUE(queued(probe, underlay->Definition()));
}

TEST(DxfImageObjectRecords, DefinitionReactorAndSettingsRecords) {
    Probe probe;
    const auto image = addImage(probe, {XY(0, 0), XY(1, 1)});
    auto& definition = *image->Definition();
    definition.Size = XY(640, 480);
    definition.Units = ResolutionUnit::Inches;
    // Changed so that group 280 must be 0.
    definition.IsLoaded = false;
    EXPECT_EQ(record(probe, definition), (Groups{{100, "AcDbRasterImageDef"},
                                                 {90, "0"},
                                                 {1, "plant.jpg"},
                                                 {10, "640"}, {20, "480"},
                                                 {280, "0"},
                                                 {281, "5"}}));
    // The link runs both ways: the image names its reactor in 360, and the reactor names the image
    // in 330.
    EXPECT_EQ(record(probe, *image->DefinitionReactor),
              (Groups{{100, "AcDbRasterImageDefReactor"}, {90, "2"}, {330, hex(image->Handle())}}));

    auto pdf = std::make_shared<PdfUnderlayDefinition>("sheets-1");
    pdf->File = "sheets.pdf";
    pdf->SetPage("1");
    probe.Document.AddCadObject(pdf);
    EXPECT_EQ(record(probe, *pdf), (Groups{{100, "AcDbUnderlayDefinition"}, {1, "sheets.pdf"}, {2, "1"}}));

    // The settings objects are written without being added to the document. Groups 70 and 72
    // follow from the two fields set here; 71 shows the value of an untouched object.
    RasterVariables raster;
    raster.IsDisplayFrameShown = true;
    raster.Units = ImageUnits::Millimeters;
    EXPECT_EQ(record(probe, raster),
              (Groups{{100, "AcDbRasterVariables"}, {90, "0"}, {70, "1"}, {71, "1"}, {72, "1"}}));
    WipeoutVariables wipeout;
    EXPECT_EQ(record(probe, wipeout), (Groups{{100, "AcDbWipeoutVariables"}, {70, "0"}}));
}

TEST(DxfImageObjectRecords, TheDefinitionListsOnlyTheReactorThatIsWritten) {
    Probe probe;
    const auto image = addImage(probe, {XY(0, 0), XY(1, 1)});
    // A second rebuild, as a second write would do.
    probe.Document.UpdateImageReactors();
    // Calls writeObject directly so that the reactor list is in the output.
    const Groups groups = probe.Write([&](IO::DXF::DxfObjectsSectionWriter& section) {
        section.writeObject(*image->Definition());
    });
    // The slice ends before the next 102, so it holds the whole list. addImage did the first
    // rebuild; a reactor left over from it would appear as a second 330.
    EXPECT_EQ(DxfRecordProbe::Slice(groups, 102, "{ACAD_REACTORS", 102),
              (Groups{{102, "{ACAD_REACTORS"}, {330, hex(image->DefinitionReactor->Handle())}}));
}

}  // namespace
