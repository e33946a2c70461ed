/*
 * Manages the four table entries a multileader style refers to: text style, leader line type,
 * arrowhead block and content block. Each sits in a reference that is set on behalf of this style,
 * assigned when the style joins a document, and released and swapped for a clone when it leaves. A
 * new reference has to be added to AssignDocument, to both halves of UnassignDocument and to
 * afterClone, or one of these steps would pass it by.
 */
#include "draftel/Objects/MultiLeaderStyle.h"

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Objects {

// The blocks start without an initial value; the line type and text style get defaults because
// afterClone dereferences them.
MultiLeaderStyle::MultiLeaderStyle()
    : arrowhead_(DocumentContainers::blockRecords), blockContent_(DocumentContainers::blockRecords),
      leaderLineType_(DocumentContainers::lineTypes, Tables::LineType::ByLayer()), textStyle_(DocumentContainers::textStyles, Tables::TextStyle::Default()) {}

// Delegating sets up the references before the name is assigned.
MultiLeaderStyle::MultiLeaderStyle(const std::string& name) : MultiLeaderStyle() { SetName(name); }

void MultiLeaderStyle::SetArrowhead(std::shared_ptr<Tables::BlockRecord> value) { arrowhead_.Set(*this, std::move(value)); }

void MultiLeaderStyle::SetBlockContent(std::shared_ptr<Tables::BlockRecord> value) {
    blockContent_.Set(*this, std::move(value));
}

void MultiLeaderStyle::SetLeaderLineType(std::shared_ptr<Tables::LineType> value) {
    if (!value) throw ArgumentNullException("value");
    leaderLineType_.Set(*this, std::move(value));
}

void MultiLeaderStyle::SetTextStyle(std::shared_ptr<Tables::TextStyle> value) {
    if (!value) throw ArgumentNullException("value");
    textStyle_.Set(*this, std::move(value));
}

std::shared_ptr<Classes::DxfClass> MultiLeaderStyle::GetDxfClass() const {
    return Classes::MakeDxfClass("MLEADERSTYLE", "AcDbMLeaderStyle", nullptr, 4095, false, 27, 25);
}

void MultiLeaderStyle::AssignDocument(CadDocument& document) {
    NonGraphicalObject::AssignDocument(document);
    textStyle_.Assign(*this, document);
    leaderLineType_.Assign(*this, document);
    arrowhead_.Assign(*this, document);
    blockContent_.Assign(*this, document);
}

void MultiLeaderStyle::UnassignDocument() {
    // All four references are released before the base class runs and cloned after it; the clones
    // leave the detached style with entries of its own.
    textStyle_.Release(*this);
    leaderLineType_.Release(*this);
    arrowhead_.Release(*this);
    blockContent_.Release(*this);
    NonGraphicalObject::UnassignDocument();
    textStyle_.ReplaceByClone();
    leaderLineType_.ReplaceByClone();
    arrowhead_.ReplaceByClone();
    blockContent_.ReplaceByClone();
}

void MultiLeaderStyle::afterClone(const CadObject& source) {
    NonGraphicalObject::afterClone(source);
    const auto& style = static_cast<const MultiLeaderStyle&>(source);
    SetTextStyle(CloneTyped(*style.TextStyle()));
    SetLeaderLineType(CloneTyped(*style.LeaderLineType()));
    SetArrowhead(CloneOrNull(style.Arrowhead()));
    SetBlockContent(CloneOrNull(style.BlockContent()));
}

}  // namespace Draftel::Objects
