/*
 * Checks how raster images, wipeouts and PDF underlays validate, clone and join a document, with
 * every object built in memory. Entities are tested alone first, then placed in a CadDocument's
 * model space, where their definitions are matched by name against the document's collections.
 * UpdateImageReactors is then run on hand-built states: an image with an old reactor, a wipeout
 * with one, and a reactor with no image. A closing table pins the class records. Tests share no
 * state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "draftel/CadDocument.h"
#include "draftel/Entities/CadWipeoutBase.h"
#include "draftel/Entities/PdfUnderlay.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/ImageDefinitionCollection.h"
#include "draftel/Objects/Collections/PdfDefinitionCollection.h"
#include "draftel/Objects/ImageDefinition.h"
#include "draftel/Objects/RasterVariables.h"
#include "draftel/Objects/UnderlayDefinition.h"
#include "draftel/Tables/BlockRecord.h"

namespace {

using namespace Draftel;
using namespace Draftel::Entities;
using namespace Draftel::Objects;
using Vexmath::XY;

// Makes a new object on each call and attaches it to nothing, so two calls with one name give two
// distinct definitions. Sharing seen in the document tests therefore comes from the document, not
// from this helper.
std::shared_ptr<ImageDefinition> definition(const std::string& name, const std::string& file) {
    auto made = std::make_shared<ImageDefinition>(name);
    made->FileName = file;
    return made;
}

TEST(ImageTest, ANewImageIsInvalidForWritingUntilItHasBoundaryDefinitionAndReactor) {
    RasterImage image;
    EXPECT_EQ(image.Brightness(), 50);
    EXPECT_EQ(image.Contrast(), 50);
    EXPECT_EQ(image.Fade(), 0);
    EXPECT_EQ(image.UVector, Vexmath::XYZ(1, 0, 0));
    EXPECT_EQ(image.VVector, Vexmath::XYZ(0, 1, 0));
    std::vector<std::string> errors;
    // One call reports all three problems instead of stopping at the first. The whole vector is
    // compared, so the order and exact wording of the messages are pinned too.
    EXPECT_FALSE(image.IsValid(CadFileFormat::DXF, ACadVersion::AC1018, errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"Invalid ClipBoundaryVertices count: 0, must be at least 2.",
                                                "The DefinitionReactor property is null.",
                                                "The Definition property is null."}));

    image.ClipBoundaryVertices = {XY(0, 0), XY(10, 10)};
    image.SetDefinition(definition("logo", "logo.png"));
    image.DefinitionReactor = std::make_shared<ImageDefinitionReactor>();
    errors.clear();
    EXPECT_TRUE(image.IsValid(CadFileFormat::DXF, ACadVersion::AC1018, errors));
    EXPECT_TRUE(errors.empty());

    // A wipeout needs only its boundary.
    Wipeout wipeout;
    wipeout.ClipBoundaryVertices = {XY(0, 0), XY(1, 1)};
    errors.clear();
    EXPECT_TRUE(wipeout.IsValid(CadFileFormat::DXF, ACadVersion::AC1018, errors));
}

TEST(ImageTest, ClipTypeFollowsTheVertexCount) {
    // The counts 2 and 3 sit on either side of the switch, and 0 shows that an empty boundary
    // still counts as rectangular.
    const struct {
        std::size_t vertices;
        ClipType expected;
    } cases[] = {{0, ClipType::Rectangular}, {2, ClipType::Rectangular}, {3, ClipType::Polygonal}, {5, ClipType::Polygonal}};
    for (const auto& c : cases) {
        Wipeout wipeout;
        // Repeats one point, so the result can depend only on how many vertices there are and not
        // on the shape they form.
        wipeout.ClipBoundaryVertices.assign(c.vertices, XY(1, 2));
        EXPECT_EQ(wipeout.ClipType(), c.expected) << c.vertices;
    }
}

// Each refused call is followed by a read of the same property, which shows that a throw leaves
// the stored value alone. 101 is the first value outside the range.
TEST(ImageTest, PercentSettersRefuseValuesAboveAHundredAndKeepTheOldValue) {
    Wipeout wipeout;
    EXPECT_RAISES(ArgumentException, wipeout.SetBrightness(101), "Invalid Brightness value: 101, must be in range 0-100");
    EXPECT_EQ(wipeout.Brightness(), 50);
    EXPECT_RAISES(ArgumentException, wipeout.SetContrast(200), "Invalid Contrast value: 200, must be in range 0-100");
    EXPECT_EQ(wipeout.Contrast(), 50);
    EXPECT_RAISES(ArgumentException, wipeout.SetFade(255), "Invalid Fade value: 255, must be in range 0-100");
    EXPECT_EQ(wipeout.Fade(), 0);
    wipeout.SetBrightness(100);
    wipeout.SetFade(0);
    EXPECT_EQ(wipeout.Brightness(), 100);

    PdfUnderlay underlay;
    EXPECT_RAISES(ArgumentException, underlay.SetContrast(101), "Invalid Contrast value: 101, must be in range 0-100");
    EXPECT_EQ(underlay.Contrast(), 100);
}

TEST(ImageTest, OnlyTheImageRefusesANullDefinition) {
    RasterImage image;
    EXPECT_THROW(image.SetDefinition(nullptr), ArgumentNullException);
    Wipeout wipeout;
    // A definition is set first so that the null has something to clear; otherwise the final check
    // would also pass with a setter that ignores null.
    wipeout.SetDefinition(definition("a", "a.png"));
    wipeout.SetDefinition(nullptr);
    EXPECT_EQ(wipeout.Definition(), nullptr);
}

TEST(ImageTest, ACloneHasItsOwnDefinitionAndBoundary) {
    RasterImage image(definition("logo", "logo.png"));
    image.ClipBoundaryVertices = {XY(0, 0), XY(4, 3)};
    image.DefinitionReactor = std::make_shared<ImageDefinitionReactor>();
    const auto clone = std::static_pointer_cast<RasterImage>(image.Clone());
    ASSERT_TRUE(clone->Definition());
    EXPECT_NE(clone->Definition(), image.Definition());
    EXPECT_EQ(clone->Definition()->FileName, "logo.png");
    EXPECT_EQ(clone->ClipBoundaryVertices, image.ClipBoundaryVertices);
    // Grows the clone's boundary to 3 points; the original staying at 2 proves the vectors are
    // separate and not merely equal.
    clone->ClipBoundaryVertices.push_back(XY(9, 9));
    EXPECT_EQ(image.ClipBoundaryVertices.size(), 2u);
    // The reactor serves the original only.
    EXPECT_EQ(clone->DefinitionReactor, nullptr);

    PdfUnderlay underlay(std::make_shared<PdfUnderlayDefinition>("sheet"));
    underlay.ClipBoundaryVertices = {XY(1, 1)};
    const auto underlayClone = std::static_pointer_cast<PdfUnderlay>(underlay.Clone());
    EXPECT_NE(underlayClone->Definition(), underlay.Definition());
    EXPECT_EQ(underlayClone->Definition()->Name(), "sheet");
    EXPECT_EQ(underlayClone->ClipBoundaryVertices, underlay.ClipBoundaryVertices);
}

TEST(UnderlayTest, DefaultsAndScaleRule) {
    PdfUnderlay underlay;
    EXPECT_EQ(underlay.XScale(), 1.0);
    EXPECT_EQ(underlay.Flags, UnderlayDisplayFlags::Default);
    // 11 is 8 + 2 + 1, so three flag bits are set by default. Pinning the number as well as the
    // name catches a change to the enum's values.
    EXPECT_EQ(static_cast<int>(underlay.Flags), 11);
    EXPECT_EQ(underlay.Contrast(), 100);
    EXPECT_EQ(underlay.Fade(), 0);
    EXPECT_EQ(underlay.Normal, Vexmath::XYZ(0, 0, 1));
    EXPECT_RAISES(ArgumentOutOfRangeException, underlay.SetXScale(0), "XScale value must be none zero.");
    EXPECT_RAISES(ArgumentOutOfRangeException, underlay.SetZScale(0), "ZScale value must be none zero.");
    EXPECT_EQ(underlay.XScale(), 1.0);
    underlay.SetXScale(-2);
    EXPECT_EQ(underlay.XScale(), -2.0);
    EXPECT_THROW(underlay.SetDefinition(nullptr), ArgumentNullException);
    EXPECT_EQ(underlay.SubclassMarker(), "AcDbUnderlayReference");
}

TEST(UnderlayTest, APageOfNothingIsTheEmptyText) {
    PdfUnderlayDefinition pdf;
    EXPECT_FALSE(pdf.Page().has_value());
    pdf.SetPage(std::nullopt);
    // An unset optional never equals a string, so this also proves that passing nullopt stored an
    // empty text. Before the first set the page has no value; afterwards nullopt and an empty
    // string read the same.
    EXPECT_EQ(pdf.Page(), std::string());
    pdf.SetPage("3");
    EXPECT_EQ(pdf.Page(), "3");
    pdf.SetPage(std::string());
    EXPECT_EQ(pdf.Page(), std::string());
}

TEST(ImageDocumentTest, ImagesNamingOneDefinitionShareTheCollectionsObject) {
    CadDocument document;
    ASSERT_TRUE(document.ImageDefinitions());
    ASSERT_TRUE(document.PdfDefinitions());
    auto first = std::make_shared<RasterImage>(definition("logo", "logo.png"));
    // The names differ only in case and the files differ, so the checks below show both that the
    // match ignores case and that the first definition added wins: other.png is dropped along with
    // the second object.
    auto second = std::make_shared<RasterImage>(definition("LOGO", "other.png"));
    document.ModelSpace()->Entities().Add(first);
    document.ModelSpace()->Entities().Add(second);
    EXPECT_EQ(first->Definition(), second->Definition());
    EXPECT_EQ(document.ImageDefinitions()->FindEntry("logo"), first->Definition());
    EXPECT_NE(first->Definition()->Handle(), 0u);

    // Leaving the document, an image keeps a private copy.
    const auto shared = first->Definition();
    // The local pointer keeps the collection's object alive across the removal, so the comparison
    // below can't be fooled by a reused address.
    document.ModelSpace()->Entities().Remove(first);
    EXPECT_NE(first->Definition(), shared);
    EXPECT_EQ(first->Definition()->FileName, "logo.png");
    EXPECT_EQ(first->Definition()->Document(), nullptr);

    auto underlay = std::make_shared<PdfUnderlay>(std::make_shared<PdfUnderlayDefinition>("sheet"));
    document.ModelSpace()->Entities().Add(underlay);
    EXPECT_EQ(document.PdfDefinitions()->FindEntry("sheet"), underlay->Definition());
}

TEST(ImageDocumentTest, UpdateImageReactorsReplacesStaleReactorsEverywhere) {
    CadDocument document;
    auto image = std::make_shared<RasterImage>(definition("logo", "logo.png"));
    document.ModelSpace()->Entities().Add(image);
    // Read after the image is added, because joining a document can replace the image's definition
    // with the collection's object.
    const auto def = image->Definition();

    // A reactor as read from a file: in the map and in the definition's reactor list.
    auto stale = std::make_shared<ImageDefinitionReactor>(image);
    // Puts the old reactor in the three places the update has to deal with: the document's handle
    // map, the definition's reactor list and the image's own pointer.
    document.AddCadObject(stale);
    def->AddReactor(stale);
    image->DefinitionReactor = stale;
    const std::uint64_t staleHandle = stale->Handle();

    document.UpdateImageReactors();
    EXPECT_EQ(document.GetCadObject(staleHandle), nullptr);
    ASSERT_TRUE(image->DefinitionReactor);
    EXPECT_NE(image->DefinitionReactor, stale);
    EXPECT_EQ(image->DefinitionReactor->Image(), image);
    EXPECT_EQ(image->DefinitionReactor->ClassVersion, 2);
    EXPECT_EQ(image->DefinitionReactor->Owner(), image.get());
    EXPECT_EQ(document.GetCadObject(image->DefinitionReactor->Handle()), image->DefinitionReactor);
    // The definition lists the new reactor only, even while the old one is still alive.
    EXPECT_EQ(def->Reactors(), (std::vector<std::shared_ptr<CadObject>>{image->DefinitionReactor}));

    // Run again: still one reactor per image.
    document.UpdateImageReactors();
    EXPECT_EQ(def->Reactors().size(), 1u);
}

TEST(ImageDocumentTest, AWipeoutReadWithAReactorKeepsNone) {
    CadDocument document;
    auto wipeout = std::make_shared<Wipeout>();
    document.ModelSpace()->Entities().Add(wipeout);
    auto stale = std::make_shared<ImageDefinitionReactor>();
    document.AddCadObject(stale);
    // Linked by hand and also held by the document, as in the image test, but here the update ends
    // with null instead of a fresh reactor.
    wipeout->DefinitionReactor = stale;
    document.UpdateImageReactors();
    EXPECT_EQ(wipeout->DefinitionReactor, nullptr);
}

TEST(ImageDocumentTest, UpdateImageReactorsWithoutImagesOnlyDropsReactors) {
    CadDocument document;
    auto stale = std::make_shared<ImageDefinitionReactor>();
    document.AddCadObject(stale);
    // Counted after the reactor is added, so a drop of exactly one means the update removed it
    // and, with no image to serve, put nothing in its place.
    const std::size_t before = document.ObjectCount();
    document.UpdateImageReactors();
    EXPECT_EQ(document.ObjectCount(), before - 1);
}

TEST(ImageClassesTest, ClassRecordsCarryTheirApplicationAndFlags) {
    const struct {
        std::shared_ptr<Classes::DxfClass> record;
        const char* dxfName;
        const char* cppName;
        std::uint16_t proxyFlags;
        std::int16_t dwgVersion;
        bool entity;
    } cases[] = {
        {RasterImage().GetDxfClass(), "IMAGE", "AcDbRasterImage", 0x807F, 20, true},
        {Wipeout().GetDxfClass(), "WIPEOUT", "AcDbWipeout", 0x807F, 23, true},
        {PdfUnderlay().GetDxfClass(), "PDFUNDERLAY", "AcDbPdfReference", 0xFFF, 26, true},
        {PdfUnderlayDefinition().GetDxfClass(), "PDFDEFINITION", "AcDbPdfDefinition", 0x481, 26, false},
        {RasterVariables().GetDxfClass(), "RASTERVARIABLES", "AcDbRasterVariables", 0, 20, false},
        {WipeoutVariables().GetDxfClass(), "WIPEOUTVARIABLES", "AcDbWipeoutVariables", 0, 25, false},
        {ImageDefinition().GetDxfClass(), "IMAGEDEF", "AcDbRasterImageDef", 0, 20, false},
        {ImageDefinitionReactor().GetDxfClass(), "IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", 1, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dxfName);
        EXPECT_EQ(c.record->DxfName, c.dxfName);
        EXPECT_EQ(c.record->CppClassName, c.cppName);
        EXPECT_EQ(static_cast<std::uint16_t>(c.record->ProxyFlags), c.proxyFlags);
        EXPECT_EQ(static_cast<std::int16_t>(c.record->DwgVersion), c.dwgVersion);
        EXPECT_EQ(c.record->IsAnEntity, c.entity);
        // The expected id follows from the row's entity flag: IMAGE is an entity and gives 498,
        // IMAGEDEF is not and gives 499.
        EXPECT_EQ(c.record->ItemClassId(), c.entity ? 498 : 499);
    }
    EXPECT_EQ(RasterImage().GetDxfClass()->ApplicationName, "ISM");
    const std::string wipeoutApplication = WipeoutVariables().GetDxfClass()->ApplicationName;
    // The quotation marks are part of the stored text. The nine characters compared below are the
    // opening quote, the seven letters of WipeOut and the bar.
    EXPECT_EQ(wipeoutApplication.front(), '"');
    EXPECT_EQ(wipeoutApplication.back(), '"');
    EXPECT_EQ(wipeoutApplication.substr(0, 9), "\"WipeOut|");
}

}  // namespace
