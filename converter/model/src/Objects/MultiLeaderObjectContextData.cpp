/*
 * Holds the context data of a multileader: a text style, a content block, and leader roots whose
 * lines each have their own line type. Attaching walks from the context through the roots to every
 * line, and detaching walks the same path, so a change to one needs a matching change to the
 * other. The text style and block go through reference members that are assigned and released,
 * while a LeaderLine keeps a raw document pointer and searches the line type table itself.
 */
#include "draftel/Objects/MultiLeaderObjectContextData.h"

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Objects {

void MultiLeaderObjectContextData::LeaderLine::SetLineType(std::shared_ptr<Tables::LineType> value) {
    if (!value || !document_ || !document_->LineTypes()) {
        lineType_ = std::move(value);
        return;
    }
    std::shared_ptr<Tables::LineType> entry;
    // A table entry of the same name wins over the object passed in. With an entry DASHED in the
    // table, setting a new line type named DASHED stores the existing one and drops the new.
    if (document_->LineTypes()->TryGetValue(value->Name(), entry)) {
        lineType_ = entry;
        return;
    }
    document_->LineTypes()->Add(value);
    lineType_ = std::move(value);
}

std::shared_ptr<MultiLeaderObjectContextData::LeaderLine> MultiLeaderObjectContextData::LeaderLine::Clone() const {
    auto copy = std::make_shared<LeaderLine>(*this);
    copy->lineType_ = nullptr;
    // The copy already carries document_, so inside a document the clone resolves to the table's
    // entry by name; outside one it is kept as it is.
    copy->SetLineType(CloneOrNull(lineType_));
    copy->Arrowhead = CloneOrNull(Arrowhead);
    return copy;
}

void MultiLeaderObjectContextData::LeaderLine::AssignDocument(CadDocument& document) {
    // document_ must be set first, or SetLineType would store the line type without consulting the
    // table.
    document_ = &document;
    if (lineType_) {
        std::shared_ptr<Tables::LineType> held = std::move(lineType_);
        SetLineType(std::move(held));
    }
}

void MultiLeaderObjectContextData::LeaderLine::UassignDocument() {
    document_ = nullptr;
    lineType_ = CloneOrNull(lineType_);
}

std::shared_ptr<MultiLeaderObjectContextData::LeaderRoot> MultiLeaderObjectContextData::LeaderRoot::Clone() const {
    auto copy = std::make_shared<LeaderRoot>(*this);
    // Copying the root copied only the pointers; without this step both roots would share their
    // lines.
    for (auto& line : copy->Lines) line = line->Clone();
    return copy;
}

MultiLeaderObjectContextData::MultiLeaderObjectContextData()
    : blockContent_(DocumentContainers::blockRecords), textStyle_(DocumentContainers::textStyles, Tables::TextStyle::Default()) {}

void MultiLeaderObjectContextData::SetBlockContent(std::shared_ptr<Tables::BlockRecord> value) {
    blockContent_.Set(*this, std::move(value));
}

void MultiLeaderObjectContextData::SetTextStyle(std::shared_ptr<Tables::TextStyle> value) {
    // afterClone dereferences the text style, so null is refused here.
    if (!value) throw ArgumentNullException("value");
    textStyle_.Set(*this, std::move(value));
}

std::shared_ptr<Classes::DxfClass> MultiLeaderObjectContextData::GetDxfClass() const {
    return Classes::MakeDxfClass("ACDB_MLEADEROBJECTCONTEXTDATA_CLASS", "AcDbMLeaderObjectContextData", nullptr, 1025,
                                 false, 0, 0);
}

void MultiLeaderObjectContextData::AssignDocument(CadDocument& document) {
    AnnotScaleObjectContextData::AssignDocument(document);
    textStyle_.Assign(*this, document);
    blockContent_.Assign(*this, document);
    for (const auto& root : LeaderRoots) {
        for (const auto& line : root->Lines) line->AssignDocument(document);
    }
}

void MultiLeaderObjectContextData::UnassignDocument() {
    textStyle_.Release(*this);
    blockContent_.Release(*this);
    AnnotScaleObjectContextData::UnassignDocument();
    textStyle_.ReplaceByClone();
    blockContent_.ReplaceByClone();
    for (const auto& root : LeaderRoots) {
        for (const auto& line : root->Lines) line->UassignDocument();
    }
}

void MultiLeaderObjectContextData::afterClone(const CadObject& source) {
    AnnotScaleObjectContextData::afterClone(source);
    const auto& context = static_cast<const MultiLeaderObjectContextData&>(source);
    textStyle_.Store(CloneTyped(*context.TextStyle()));
    blockContent_.Store(CloneOrNull(context.BlockContent()));
    for (auto& root : LeaderRoots) root = root->Clone();
}

}  // namespace Draftel::Objects
