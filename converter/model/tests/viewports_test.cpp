/*
 * Checks the state of a new viewport, how viewport ids follow the contents of the owning block,
 * and what a clone shares with its source. Each test builds its own objects, so none depends on
 * another having run. The id tests treat the number as a position among the block's viewports,
 * with 0 for a viewport outside a block.
 */
#include <gtest/gtest.h>

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/Viewport.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LayersTable.h"

using namespace Draftel;
using Entities::Viewport;
using Vexmath::XYZ;

namespace {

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
    EXPECT_EQ(viewport.ObjectName(), "VIEWPORT");
    EXPECT_EQ(viewport.SubclassMarker(), "AcDbViewport");
}

TEST(ViewportTest, IdCountsTheViewportsOfTheBlockInOrder) {
    CadDocument document;
    auto record = std::make_shared<Tables::BlockRecord>("*Paper_Space0");
    document.BlockRecords()->Add(record);
    // The line goes in first so that the ids show that other entities are not counted: the first
    // viewport is the second entity, yet its id is 1.
    record->Entities().Add(std::make_shared<Entities::Line>());
    std::vector<std::shared_ptr<Viewport>> viewports;
    for (int i = 0; i < 3; ++i) {
        viewports.push_back(std::make_shared<Viewport>());
        record->Entities().Add(viewports.back());
    }
    // Ids start at 1, so index 0 expects 1 and index 2 expects 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(viewports[i]->Id(), i + 1);

    // Removing the first renumbers the rest; a removed viewport has no number.
    record->Entities().Remove(viewports[0]);
    // The vector still holds a reference, so the removed viewport can be queried here.
    EXPECT_EQ(viewports[0]->Id(), 0);
    EXPECT_EQ(viewports[1]->Id(), 1);
    EXPECT_EQ(viewports[2]->Id(), 2);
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

    const auto copy = CloneTyped(*viewport);
    EXPECT_EQ(copy->Width, 297);
    EXPECT_EQ(copy->TwistAngle, 0.5);
    // An assertion that ends the test on failure, because the next lines index element 0.
    ASSERT_EQ(copy->FrozenLayers.size(), 1u);
    // Pointers are compared here, so the layer must be a separate object that keeps the name.
    EXPECT_NE(copy->FrozenLayers[0], frozen);
    EXPECT_EQ(copy->FrozenLayers[0]->Name(), "Hidden");
    ASSERT_NE(copy->Boundary, nullptr);
    EXPECT_NE(copy->Boundary, boundary);
    // The source boundary was added to model space, but its copy belongs to no document.
    EXPECT_EQ(copy->Boundary->Document(), nullptr);
    // The copy has not been added to a block, so it has no number either.
    EXPECT_EQ(copy->Id(), 0);
    // The source keeps the document's objects.
    EXPECT_EQ(viewport->FrozenLayers[0], frozen);
    EXPECT_EQ(viewport->Boundary, boundary);
}

}  // namespace
