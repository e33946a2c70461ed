/*
 * Keeps a multileader's five named references (style, text style, leader line type, arrowhead
 * block and content block) and its context data in step with the document the entity joins or
 * leaves. Joining runs the base class first and then assigns each reference against the document.
 * Leaving goes the other way: all references are released, the base class detaches, and clones
 * then take the place of what the entity held. The style, text style and line type refuse null,
 * while the two blocks accept it as "none".
 */
#include "draftel/Entities/MultiLeader.h"

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Objects/Collections/MLeaderStyleCollection.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Entities {

MultiLeader::MultiLeader()
    : contextData_(std::make_shared<Objects::MultiLeaderObjectContextData>()),
      style_(DocumentContainers::multiLeaderStyles, std::make_shared<Objects::MultiLeaderStyle>(Objects::MultiLeaderStyle::DefaultName)),
      textStyle_(DocumentContainers::textStyles, Tables::TextStyle::Default()),
      leaderLineType_(DocumentContainers::lineTypes, Tables::LineType::ByLayer()), arrowhead_(DocumentContainers::blockRecords),
      blockContent_(DocumentContainers::blockRecords) {
    // The context data is a separate object that points back at its leader, so a newly made one
    // needs its owner set here and again in afterClone.
    contextData_->SetOwner(this);
}

void MultiLeader::SetStyle(std::shared_ptr<Objects::MultiLeaderStyle> value) {
    if (!value) throw ArgumentNullException("value");
    style_.Set(*this, std::move(value));
}

void MultiLeader::SetTextStyle(std::shared_ptr<Tables::TextStyle> value) {
    if (!value) throw ArgumentNullException("value");
    textStyle_.Set(*this, std::move(value));
}

void MultiLeader::SetLeaderLineType(std::shared_ptr<Tables::LineType> value) {
    if (!value) throw ArgumentNullException("value");
    leaderLineType_.Set(*this, std::move(value));
}

void MultiLeader::SetArrowhead(std::shared_ptr<Tables::BlockRecord> value) {
    if (!value) {
        // The entity stops being a user of the name it held.
        arrowhead_.Release(*this);
        // Store writes the reference without going through the entity, so the release has to come
        // first, while the old name is still held.
        arrowhead_.Store(nullptr);
        return;
    }
    arrowhead_.Set(*this, std::move(value));
}

void MultiLeader::SetBlockContent(std::shared_ptr<Tables::BlockRecord> value) {
    if (!value) {
        // The entity stops being a user of the name it held.
        blockContent_.Release(*this);
        blockContent_.Store(nullptr);
        return;
    }
    blockContent_.Set(*this, std::move(value));
}

std::shared_ptr<Classes::DxfClass> MultiLeader::GetDxfClass() const {
    return Classes::MakeDxfClass("MULTILEADER", "AcDbMLeader", nullptr, 1025, true, 0, 0);
}

void MultiLeader::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    style_.Assign(*this, document);
    textStyle_.Assign(*this, document);
    leaderLineType_.Assign(*this, document);
    arrowhead_.Assign(*this, document);
    blockContent_.Assign(*this, document);
    contextData_->AssignDocument(document);
}

void MultiLeader::UnassignDocument() {
    // The style leaves the register too: a detached multileader must not be re-pointed at the
    // document's entry when that style is later removed.
    style_.Release(*this);
    textStyle_.Release(*this);
    leaderLineType_.Release(*this);
    arrowhead_.Release(*this);
    blockContent_.Release(*this);
    contextData_->UnassignDocument();
    Entity::UnassignDocument();
    // Cloning waits until the base class has detached the entity, which from here on holds copies
    // of its own instead of the document's entries.
    leaderLineType_.ReplaceByClone();
    textStyle_.ReplaceByClone();
    style_.ReplaceByClone();
    arrowhead_.ReplaceByClone();
    blockContent_.ReplaceByClone();
}

void MultiLeader::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    const auto& leader = static_cast<const MultiLeader&>(source);
    // The copy gets context data of its own, owned by the copy; sharing the source's object would
    // leave it with an owner that is the wrong leader for one of the two.
    contextData_ = CloneTyped(*leader.contextData_);
    contextData_->SetOwner(this);
    // These three are dereferenced unchecked, relying on the constructor's defaults and the
    // setters' null checks; the blocks below may be null.
    style_.Store(CloneTyped(*leader.Style()));
    textStyle_.Store(CloneTyped(*leader.TextStyle()));
    leaderLineType_.Store(CloneTyped(*leader.LeaderLineType()));
    arrowhead_.Store(CloneOrNull(leader.Arrowhead()));
    blockContent_.Store(CloneOrNull(leader.BlockContent()));
}

}  // namespace Draftel::Entities
