/*
 * Keeps the segments of a dash pattern and the text styles those segments refer to. A segment
 * belongs to at most one line type, which it knows through a plain pointer that AddSegment sets
 * and the destructor clears. That owner is the segment's way to the document, so styles are
 * resolved through it, while a segment without an owner just stores its style.
 */
#include "draftel/Tables/LineType.h"

#include <cmath>

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Tables {

LineTypeSegment::LineTypeSegment() : style_(DocumentContainers::textStyles) {}

// The owner is not copied: a copy starts free and can be passed to AddSegment.
LineTypeSegment::LineTypeSegment(const LineTypeSegment& other)
    : Length(other.Length), Flags(other.Flags), ShapeNumber(other.ShapeNumber), Scale(other.Scale),
      Rotation(other.Rotation), Offset(other.Offset), Text(other.Text), style_(other.style_) {}

void LineTypeSegment::SetStyle(std::shared_ptr<TextStyle> style) {
    if (owner_) {
        style_.Set(*owner_, std::move(style));
    } else {
        // Without an owner there is no document to resolve against.
        style_.Store(std::move(style));
    }
}

std::shared_ptr<LineTypeSegment> LineTypeSegment::Clone() const {
    auto copy = std::make_shared<LineTypeSegment>(*this);
    // Until this call the copy shares its text style with the original.
    copy->style_.ReplaceByClone();
    return copy;
}

void LineTypeSegment::assignDocument(CadDocument& document) {
    if (owner_) style_.Assign(*owner_, document);
}

void LineTypeSegment::unassignDocument() {
    // Releasing needs the owner, but the clone is made either way, so the style ends up private to
    // the segment.
    if (owner_) style_.Release(*owner_);
    style_.ReplaceByClone();
}

LineType::LineType(const LineType& other)
    : TableEntry(other), Description(other.Description), Alignment(other.Alignment) {}

LineType::~LineType() {
    for (const auto& segment : segments_) {
        // Segments are shared and may outlive the line type; clearing the pointer keeps them from
        // referring to a destroyed object.
        if (segment->owner_ == this) segment->owner_ = nullptr;
    }
}

double LineType::PatternLength() const {
    double sum = 0;
    // Lengths count by magnitude, as gaps are stored as negative lengths: 0.5, -0.25, 0, -0.25 add
    // up to 1.0.
    for (const auto& segment : segments_) sum += std::fabs(segment->Length);
    return sum;
}

void LineType::AddSegment(const std::shared_ptr<Segment>& segment) {
    if (!segment) throw ArgumentNullException("segment");
    // This also refuses adding the same segment to this line type twice.
    if (segment->owner_) {
        throw ArgumentException("Segment already assigned to a LineType: " + segment->owner_->Name());
    }
    if (Document() && segment->Style()) {
        // The owner is set before the style is resolved. If that throws, it is cleared again, so
        // the segment stays free and the list is unchanged.
        segment->owner_ = this;
        try {
            segment->style_.Set(*this, segment->Style());
        } catch (...) {
            segment->owner_ = nullptr;
            throw;
        }
    }
    segment->owner_ = this;
    segments_.push_back(segment);
}

void LineType::afterClone(const CadObject& source) {
    TableEntry::afterClone(source);
    // Clone() returns segments without an owner, as AddSegment demands.
    for (const auto& segment : static_cast<const LineType&>(source).segments_) AddSegment(segment->Clone());
}

void LineType::AssignDocument(CadDocument& document) {
    TableEntry::AssignDocument(document);
    for (const auto& segment : segments_) {
        if (segment->Style()) segment->assignDocument(document);
    }
}

void LineType::UnassignDocument() {
    // Styles are released before the base call, while the line type still has its document.
    for (const auto& segment : segments_) {
        if (segment->Style()) segment->unassignDocument();
    }
    TableEntry::UnassignDocument();
}

}  // namespace Draftel::Tables
