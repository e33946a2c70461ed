/*
 * Gives multiline text its text style and its rotation. The style starts as a reference to the
 * standard one and can be replaced but not set to null. Joining a document ties it to the text
 * style table; leaving releases it and keeps a clone, so the text stays complete on its own.
 */
#include "draftel/Entities/MText.h"

#include <cmath>

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Entities {

namespace {
constexpr NamedReference<Tables::TextStyle>::Kind standardMTextStyle{&DocumentContainers::textStylesOf,
                                                                   Tables::TextStyle::DefaultName,
                                                                   &Tables::TextStyle::Default};
}  // namespace

MText::MText() : style_(standardMTextStyle) {}

// The column data is copied by value, so a copy never shares its heights with the source.
MText::MText(const MText& other)
    : Entity(other), Value(other.Value), InsertPoint(other.InsertPoint), AlignmentPoint(other.AlignmentPoint),
      Normal(other.Normal), Height(other.Height), RectangleWidth(other.RectangleWidth),
      RectangleHeight(other.RectangleHeight), HorizontalWidth(other.HorizontalWidth),
      VerticalHeight(other.VerticalHeight), AttachmentPoint(other.AttachmentPoint),
      DrawingDirection(other.DrawingDirection), LineSpacingStyle(other.LineSpacingStyle),
      LineSpacing(other.LineSpacing), BackgroundFillFlags(other.BackgroundFillFlags),
      BackgroundColor(other.BackgroundColor), BackgroundScale(other.BackgroundScale),
      BackgroundTransparency(other.BackgroundTransparency), ColumnData(other.ColumnData),
      IsAnnotative(other.IsAnnotative), style_(other.style_) {}

void MText::SetStyle(std::shared_ptr<Tables::TextStyle> value) {
    if (!value) throw ArgumentNullException("value");
    style_.Set(*this, std::move(value));
}

// AlignmentPoint serves as a direction here, so its length and Z have no effect: (0, 1) and (0, 5)
// both give pi/2. A zero vector gives 0.
double MText::GetRotation() const { return std::atan2(AlignmentPoint.Y, AlignmentPoint.X); }

void MText::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    // The copy constructor took over the source's style reference; from here on the copy has a
    // style of its own.
    style_.Store(CloneTyped(*static_cast<const MText&>(source).Style()));
}

void MText::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    style_.Assign(*this, document);
}

void MText::UnassignDocument() {
    // Released while the text still belongs to the document, so that the table no longer counts it
    // as a user of the style; the clone follows once it is detached.
    style_.Release(*this);
    Entity::UnassignDocument();
    style_.ReplaceByClone();
}

}  // namespace Draftel::Entities
