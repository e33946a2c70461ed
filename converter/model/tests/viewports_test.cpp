#include <gtest/gtest.h>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/Viewport.h"
#include "draftel/Objects/Collections/LayoutCollection.h"
#include "draftel/Objects/Collections/ScaleCollection.h"
#include "draftel/Objects/Layout.h"
#include "draftel/Objects/XRecord.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LayersTable.h"

using namespace Draftel;
using Entities::Viewport;
using Objects::Scale;
using Objects::XRecord;
using Vexmath::XYZ;

namespace {

constexpr const char* scaleRecordName = "ASDK_XREC_ANNOTATION_SCALE_INFO";

std::shared_ptr<Scale> documentScale(const CadDocument& document, const std::string& name) {
    return document.Scales()->Dictionary()->GetEntry<Scale>(name);
}

std::shared_ptr<XRecord> scaleRecord(const Viewport& viewport) {
    if (!viewport.XDictionary()) return nullptr;
    return viewport.XDictionary()->GetEntry<XRecord>(scaleRecordName);
}

std::shared_ptr<Viewport> viewportIn(CadDocument& document) {
    auto viewport = std::make_shared<Viewport>();
    document.ModelSpace()->Entities().Add(viewport);
    return viewport;
}

TEST(ViewportTest, NewViewport) {
    const Viewport viewport;
    EXPECT_EQ(viewport.ActiveStatus, 1);
    EXPECT_EQ(viewport.ViewDirection, XYZ(0, 0, 1));
    EXPECT_EQ(viewport.UcsXAxis, XYZ(1, 0, 0));
    EXPECT_EQ(viewport.UcsYAxis, XYZ(0, 1, 0));
    EXPECT_EQ(viewport.Center, XYZ::Zero);
    EXPECT_EQ(viewport.Width, 0.0);
    EXPECT_EQ(viewport.Height, 0.0);
    EXPECT_TRUE(viewport.FrozenLayers.empty());
    EXPECT_EQ(viewport.Boundary, nullptr);
    EXPECT_EQ(viewport.Status, Entities::ViewportStatusFlags::None);
    EXPECT_EQ(viewport.RenderMode, Tables::RenderMode::Optimized2D);
    EXPECT_EQ(viewport.AmbientLightColor, Color::ByBlock);
    EXPECT_EQ(viewport.DefaultLightingType, Entities::LightingType::OneDistantLight);
    EXPECT_EQ(viewport.Id(), 0);
    EXPECT_FALSE(viewport.RepresentsPaper());
    EXPECT_EQ(viewport.Scale(), nullptr);
    EXPECT_EQ(viewport.VisualStyle, nullptr);
    EXPECT_EQ(viewport.ShadePlotMode, Objects::ShadePlotMode::AsDisplayed);
    EXPECT_EQ(viewport.ObjectName(), "VIEWPORT");
    EXPECT_EQ(viewport.SubclassMarker(), "AcDbViewport");
}

TEST(ViewportTest, IdAndPaperInALayoutBlock) {
    CadDocument document;
    auto record = std::make_shared<Tables::BlockRecord>("*Paper_Space0");
    auto layout = std::make_shared<Objects::Layout>("Sheet2");
    layout->SetAssociatedBlock(record);
    document.Layouts()->Add(layout);
    ASSERT_EQ(record->Document(), &document);
    record->Entities().Add(std::make_shared<Entities::Line>());
    std::vector<std::shared_ptr<Viewport>> viewports;
    for (int i = 0; i < 3; ++i) {
        viewports.push_back(std::make_shared<Viewport>());
        record->Entities().Add(viewports.back());
    }
    EXPECT_EQ(record->Viewports(), viewports);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(viewports[i]->Id(), i + 1);
        EXPECT_EQ(viewports[i]->RepresentsPaper(), i == 0);
    }

    // The paper viewport stays in its record; another one can go, and the rest are renumbered.
    EXPECT_FALSE(record->Entities().Remove(viewports[0]));
    EXPECT_TRUE(record->Entities().Contains(*viewports[0]));
    EXPECT_TRUE(record->Entities().Remove(viewports[1]));
    EXPECT_EQ(viewports[1]->Id(), 0);
    EXPECT_EQ(viewports[2]->Id(), 2);
}

TEST(ViewportTest, OnlyAPaperLayoutHasAPaperViewport) {
    // Model space: the first viewport there is not the paper.
    CadDocument document;
    auto inModel = viewportIn(document);
    EXPECT_EQ(inModel->Id(), 1);
    EXPECT_FALSE(inModel->RepresentsPaper());
    EXPECT_TRUE(document.ModelSpace()->Entities().Remove(inModel));

    // A block without a layout keeps no viewport either; neither does a record made by the reader.
    for (const auto& record : {std::make_shared<Tables::BlockRecord>("Detail"), std::make_shared<Tables::BlockRecord>()}) {
        auto viewport = std::make_shared<Viewport>();
        record->Entities().Add(viewport);
        EXPECT_FALSE(viewport->RepresentsPaper());
        EXPECT_TRUE(record->Entities().Remove(viewport));
    }
}

TEST(ViewportScaleTest, OutsideADocumentTheViewportKeepsItsOwn) {
    Viewport viewport;
    auto scale = std::make_shared<Scale>("1:5", 1, 5);
    viewport.SetScale(scale);
    EXPECT_EQ(viewport.Scale(), scale);
    EXPECT_EQ(viewport.XDictionary(), nullptr);
    viewport.SetScale(nullptr);
    EXPECT_EQ(viewport.Scale(), nullptr);
}

TEST(ViewportScaleTest, TheRecordIsCreatedOnceThenRewritten) {
    CadDocument document;
    auto viewport = viewportIn(document);
    EXPECT_EQ(viewport->XDictionary(), nullptr);

    const auto half = documentScale(document, "1:2");
    viewport->SetScale(half);
    const auto record = scaleRecord(*viewport);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Document(), &document);
    ASSERT_EQ(record->Entries().size(), 1u);
    EXPECT_EQ(record->Entries()[0]->Code(), 340);
    EXPECT_EQ(record->Entries()[0]->Object(), half);
    EXPECT_EQ(viewport->Scale(), half);

    // A free scale of a present name becomes the document's; the record keeps its one entry.
    viewport->SetScale(std::make_shared<Scale>("1:10", 1, 10));
    EXPECT_EQ(scaleRecord(*viewport), record);
    ASSERT_EQ(record->Entries().size(), 1u);
    EXPECT_EQ(record->Entries()[0]->Object(), documentScale(document, "1:10"));
    EXPECT_EQ(viewport->Scale(), documentScale(document, "1:10"));

    // The record is the place the scale is read from.
    viewport->XDictionary()->Remove(scaleRecordName);
    EXPECT_EQ(viewport->Scale(), nullptr);
}

TEST(ViewportScaleTest, AttachingWritesTheRecordWithTheDocumentsScale) {
    CadDocument document;
    auto viewport = std::make_shared<Viewport>();
    viewport->SetScale(std::make_shared<Scale>("1:50", 1, 50));
    document.ModelSpace()->Entities().Add(viewport);
    const auto fifty = documentScale(document, "1:50");
    EXPECT_EQ(viewport->Scale(), fifty);
    ASSERT_NE(scaleRecord(*viewport), nullptr);
    EXPECT_EQ(scaleRecord(*viewport)->Entries()[0]->Object(), fifty);

    // A viewport without a scale gets no record.
    EXPECT_EQ(viewportIn(document)->XDictionary(), nullptr);
}

TEST(ViewportScaleTest, RemovingTheScaleMovesToTheFirstRemaining) {
    CadDocument document;
    auto viewport = viewportIn(document);
    viewport->SetScale(documentScale(document, "1:4"));
    auto other = viewportIn(document);
    other->SetScale(documentScale(document, "1:8"));

    document.Scales()->Remove("1:4");
    const auto first = document.Scales()->Entries().front();
    EXPECT_EQ(first->Name(), "1:1");
    EXPECT_EQ(viewport->Scale(), first);
    EXPECT_EQ(scaleRecord(*viewport)->Entries()[0]->Object(), first);
    EXPECT_EQ(other->Scale(), documentScale(document, "1:8"));

    // With the collection emptied the viewport holds none.
    for (const auto& scale : document.Scales()->Entries()) document.Scales()->Remove(scale->Name());
    EXPECT_EQ(viewport->Scale(), nullptr);
    EXPECT_EQ(other->Scale(), nullptr);
}

TEST(ViewportScaleTest, DetachedViewportKeepsAPrivateCopy) {
    CadDocument document;
    auto viewport = viewportIn(document);
    const auto twenty = documentScale(document, "1:20");
    viewport->SetScale(twenty);
    document.ModelSpace()->Entities().Remove(viewport);
    const auto own = viewport->Scale();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, twenty);
    EXPECT_EQ(own->Name(), "1:20");
    EXPECT_EQ(own->Document(), nullptr);

    // The document's scales no longer reach the detached viewport.
    document.Scales()->Remove("1:20");
    EXPECT_EQ(viewport->Scale(), own);
}

TEST(ViewportScaleTest, ADocumentWithoutScalesIsNoFault) {
    // As the reader builds it: objects join before the named collections are bound.
    CadDocument document(false);
    document.Header = std::make_shared<CadHeader>();
    auto viewport = std::make_shared<Viewport>();
    auto scale = std::make_shared<Scale>("1:2", 1, 2);
    viewport->SetScale(scale);
    document.AddCadObject(viewport);
    EXPECT_EQ(viewport->Document(), &document);
    viewport->SetScale(std::make_shared<Scale>("1:3", 1, 3));
    document.RemoveCadObject(viewport);
    EXPECT_EQ(viewport->Document(), nullptr);
    EXPECT_EQ(viewport->Scale()->Name(), "1:3");
}

TEST(ViewportTest, CloneHasItsOwnReferencedObjects) {
    CadDocument document;
    auto viewport = std::make_shared<Viewport>();
    document.ModelSpace()->Entities().Add(viewport);
    auto frozen = std::make_shared<Tables::Layer>("Hidden");
    document.Layers()->Add(frozen);
    viewport->FrozenLayers.push_back(frozen);
    auto boundary = std::make_shared<Entities::Line>();
    document.ModelSpace()->Entities().Add(boundary);
    viewport->Boundary = boundary;
    viewport->Width = 297;
    viewport->TwistAngle = 0.5;
    viewport->SetScale((*document.Scales()).Entries()[3]);
    viewport->VisualStyle = std::make_shared<Objects::VisualStyle>();

    const auto copy = CloneTyped(*viewport);
    EXPECT_EQ(copy->Width, 297);
    EXPECT_EQ(copy->TwistAngle, 0.5);
    ASSERT_EQ(copy->FrozenLayers.size(), 1u);
    EXPECT_NE(copy->FrozenLayers[0], frozen);
    EXPECT_EQ(copy->FrozenLayers[0]->Name(), "Hidden");
    ASSERT_NE(copy->Boundary, nullptr);
    EXPECT_NE(copy->Boundary, boundary);
    EXPECT_EQ(copy->Boundary->Document(), nullptr);
    EXPECT_EQ(copy->Id(), 0);
    ASSERT_NE(copy->Scale(), nullptr);
    EXPECT_NE(copy->Scale(), viewport->Scale());
    EXPECT_EQ(copy->Scale()->Name(), viewport->Scale()->Name());
    ASSERT_NE(copy->VisualStyle, nullptr);
    EXPECT_NE(copy->VisualStyle, viewport->VisualStyle);
    // The source keeps the document's objects.
    EXPECT_EQ(viewport->FrozenLayers[0], frozen);
    EXPECT_EQ(viewport->Boundary, boundary);
}

}  // namespace
