/*
 * Pairs a layout with a block record and decides which of the two keeps the other alive. Before a
 * document is involved, createSpace hands out a record that owns its layout; once the layout is
 * assigned to a document, the layout owns the record instead. The opposite link stays weak, since
 * two strong ones would form a cycle that is never freed.
 */
#include "draftel/Objects/Layout.h"

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/util/CaseInsensitive.h"

namespace Draftel::Objects {

std::shared_ptr<Tables::BlockRecord> Layout::AssociatedBlock() const {
    return heldBlock_ ? heldBlock_ : linkedBlock_.lock();
}

// Needs the layout to be owned by a shared_ptr already, since shared_from_this throws otherwise;
// this rules out calling it from a constructor.
void Layout::SetAssociatedBlock(std::shared_ptr<Tables::BlockRecord> value) {
    if (!value) throw ArgumentNullException("value");
    heldBlock_ = value;
    linkedBlock_ = value;
    value->SetLayout(std::static_pointer_cast<Layout>(shared_from_this()));
}

void Layout::yieldToBlock() {
    if (!heldBlock_) return;
    // heldBlock_ is read before it is dropped; afterwards linkedBlock_ finds the record only while
    // something else holds it.
    heldBlock_->heldLayout_ = std::static_pointer_cast<Layout>(shared_from_this());
    heldBlock_ = nullptr;
}

std::shared_ptr<Tables::BlockRecord> Layout::createSpace(const char* recordName, const char* layoutName) {
    auto record = std::make_shared<Tables::BlockRecord>(recordName);
    auto layout = std::make_shared<Layout>(layoutName);
    layout->SetAssociatedBlock(record);
    // The viewport update looks the record up through the layout, so it has to follow
    // SetAssociatedBlock; for the model layout it returns without adding a viewport.
    layout->UpdatePaperViewport();
    layout->yieldToBlock();
    return record;
}

void Layout::UpdatePaperViewport() {
    const auto block = AssociatedBlock();
    if (!IsPaperSpace() || !block) return;
    const auto viewports = block->Viewports();
    std::shared_ptr<Entities::Viewport> viewport = viewports.empty() ? nullptr : viewports.front();
    if (!viewport) {
        viewport = std::make_shared<Entities::Viewport>();
        block->Entities().Add(viewport);
    }
    viewport->Width = PaperWidth;
    viewport->Height = PaperHeight;
    viewport->Center = Vexmath::XYZ(viewport->Width * 0.5, viewport->Height * 0.5, 0);
}

bool Layout::IsPaperSpace() const { return !Vexutil::Text::EqualsIgnoreCase(Name(), ModelLayoutName); }

std::shared_ptr<Classes::DxfClass> Layout::GetDxfClass() const {
    return Classes::MakeDxfClass("LAYOUT", "AcDbLayout", nullptr, 0, false, 0, 0);
}

std::string Layout::ToString() const { return "LAYOUT:" + Name(); }

void Layout::afterClone(const CadObject& source) {
    PlotSettings::afterClone(source);
    const auto block = static_cast<const Layout&>(source).AssociatedBlock();
    heldBlock_ = CloneOrNull(block);
    linkedBlock_ = heldBlock_;
}

void Layout::AssignDocument(CadDocument& document) {
    PlotSettings::AssignDocument(document);
    // This strong copy keeps the record alive while heldLayout_ is cleared and ownership moves
    // back to the layout.
    const auto block = AssociatedBlock();
    if (!block) return;
    // The dictionary now keeps the layout alive: the layout holds its record again.
    if (block->heldLayout_.get() == this) block->heldLayout_ = nullptr;
    heldBlock_ = block;
    // A record the reader already put into the table is not added a second time.
    if (!block->Document() && document.BlockRecords()) document.BlockRecords()->Add(block);
}

void Layout::UnassignDocument() {
    if (const auto block = AssociatedBlock()) {
        // Clears both of the record's links to a layout; the layout then goes on with a clone of
        // its own and leaves the original record behind.
        block->SetLayout(nullptr);
        heldBlock_ = CloneTyped(*block);
        linkedBlock_ = heldBlock_;
    }
    PlotSettings::UnassignDocument();
}

}  // namespace Draftel::Objects

namespace Draftel::Tables {

std::shared_ptr<BlockRecord> BlockRecord::ModelSpace() {
    return Objects::Layout::createSpace(ModelSpaceName, Objects::Layout::ModelLayoutName);
}

std::shared_ptr<BlockRecord> BlockRecord::PaperSpace() {
    return Objects::Layout::createSpace(PaperSpaceName, Objects::Layout::PaperLayoutName);
}

std::shared_ptr<Objects::Layout> BlockRecord::Layout() const { return heldLayout_ ? heldLayout_ : layout_.lock(); }

void BlockRecord::SetLayout(const std::shared_ptr<Objects::Layout>& layout) {
    layout_ = layout;
    // Passing the layout already held keeps the ownership; a different one, or null, drops it.
    if (heldLayout_ != layout) heldLayout_ = nullptr;
}

}  // namespace Draftel::Tables
