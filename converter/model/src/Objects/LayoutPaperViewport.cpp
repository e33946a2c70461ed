/*
 * Fits the block's first viewport to the paper size, adding one if there is none, and centres it
 * at half that size: 210 by 297 gives (105, 148.5, 0). Model layouts are left alone.
 */
#include "draftel/Entities/Viewport.h"
#include "draftel/Objects/Layout.h"

namespace Draftel::Objects {

void Layout::UpdatePaperViewport() {
    const auto block = AssociatedBlock();
    if (!IsPaperSpace() || !block) return;
    const auto viewports = block->Viewports();
    std::shared_ptr<Entities::Viewport> paper;
    if (viewports.empty()) {
        paper = std::make_shared<Entities::Viewport>();
        block->Entities().Add(paper);
    } else {
        paper = viewports.front();
    }
    paper->Width = PaperWidth;
    paper->Height = PaperHeight;
    paper->Center = Vexmath::XYZ(paper->Width * 0.5, paper->Height * 0.5, 0);
}

}  // namespace Draftel::Objects
