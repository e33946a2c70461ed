// The dimension style's references to text styles, line types and arrow blocks, and the values it
// derives for measurement texts.
#include <cmath>

#include "draftel/CadDocument.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/BlockRecord.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/LineTypesTable.h"
#include "draftel/Tables/Collections/TextStylesTable.h"
#include "draftel/Tables/DimensionStyle.h"
#include "draftel/io/Utf8.h"
#include "draftel/math/MathHelper.h"
#include "draftel/DocumentContainers.h"

namespace Draftel::Tables {

// The text style reference starts with the default style, so Style() has a target from the start.
// The line type and arrow references are given just the container they belong to.
DimensionStyle::DimensionStyle()
    : style_(DocumentContainers::textStyles, TextStyle::Default()), lineType_(DocumentContainers::lineTypes), lineTypeExt1_(DocumentContainers::lineTypes),
      lineTypeExt2_(DocumentContainers::lineTypes), leaderArrow_(DocumentContainers::blockRecords), arrowBlock_(DocumentContainers::blockRecords),
      dimArrow1_(DocumentContainers::blockRecords), dimArrow2_(DocumentContainers::blockRecords) {}

DimensionStyle::DimensionStyle(const std::string& name)
    : TableEntry(StaticTypeInfo(), name), style_(DocumentContainers::textStyles, TextStyle::Default()), lineType_(DocumentContainers::lineTypes),
      lineTypeExt1_(DocumentContainers::lineTypes), lineTypeExt2_(DocumentContainers::lineTypes), leaderArrow_(DocumentContainers::blockRecords),
      arrowBlock_(DocumentContainers::blockRecords), dimArrow1_(DocumentContainers::blockRecords), dimArrow2_(DocumentContainers::blockRecords) {}

DimensionStyle::~DimensionStyle() = default;

void DimensionStyle::SetStyle(std::shared_ptr<TextStyle> value) {
    // A dimension style must keep a text style: afterClone dereferences Style() without a test.
    if (!value) throw ArgumentNullException("value");
    style_.Set(*this, std::move(value));
}

// Unlike the text style, the line type and arrow setters do not refuse null; afterClone passes
// null when the source has no such reference. The style passes itself along so that the reference
// can work with the style's document.
void DimensionStyle::SetLineType(std::shared_ptr<Tables::LineType> value) { lineType_.Set(*this, std::move(value)); }
void DimensionStyle::SetLineTypeExt1(std::shared_ptr<Tables::LineType> value) { lineTypeExt1_.Set(*this, std::move(value)); }
void DimensionStyle::SetLineTypeExt2(std::shared_ptr<Tables::LineType> value) { lineTypeExt2_.Set(*this, std::move(value)); }
void DimensionStyle::SetLeaderArrow(std::shared_ptr<BlockRecord> value) { leaderArrow_.Set(*this, std::move(value)); }
void DimensionStyle::SetArrowBlock(std::shared_ptr<BlockRecord> value) { arrowBlock_.Set(*this, std::move(value)); }
void DimensionStyle::SetDimArrow1(std::shared_ptr<BlockRecord> value) { dimArrow1_.Set(*this, std::move(value)); }
void DimensionStyle::SetDimArrow2(std::shared_ptr<BlockRecord> value) { dimArrow2_.Set(*this, std::move(value)); }

// Text before the first "<>", the place where the measurement goes: "R<> mm" gives "R". Without
// the mark the prefix is empty, because Suffix() then takes the whole text.
std::string DimensionStyle::Prefix() const {
    const auto at = PostFix.find("<>");
    return at == std::string::npos ? std::string() : PostFix.substr(0, at);
}

std::string DimensionStyle::Suffix() const {
    const auto at = PostFix.find("<>");
    // Two characters are skipped for the mark itself, so "R<> mm" gives " mm", while a plain "mm"
    // is returned whole.
    return at == std::string::npos ? PostFix : PostFix.substr(at + 2);
}

// Builds a new format on each call, so later changes to the style do not reach a format already
// handed out.
Types::Units::UnitStyleFormat DimensionStyle::GetUnitStyleFormat() const {
    Types::Units::UnitStyleFormat format;
    // The style's counts and factor are not checked when read; a value the format refuses keeps the
    // format's default rather than making the measurement text (and the conversion) fail.
    if (DecimalPlaces >= 0) format.SetLinearDecimalPlaces(DecimalPlaces);
    // An angular count of -1 means "same as the linear count": with DecimalPlaces 4 and -1 here,
    // angles also get 4 places. If the result is still negative, the setter is skipped, since it
    // would throw.
    const std::int16_t angular = AngularDecimalPlaces == -1 ? DecimalPlaces : AngularDecimalPlaces;
    if (angular >= 0) format.SetAngularDecimalPlaces(angular);
    // AppendCodePoint adds to the string, so the default separator has to be cleared first or both
    // would appear.
    format.DecimalSeparator.clear();
    Vexutil::Text::Utf8::AppendCodePoint(format.DecimalSeparator, DecimalSeparator);
    // The setter throws for zero and below, hence the test.
    if (ToleranceScaleFactor > 0) format.SetFractionHeightScale(ToleranceScaleFactor);
    format.FractionType = FractionFormat;
    format.LinearZeroHandling = ZeroHandling;
    format.AngularZeroHandling = AngularZeroHandling;
    return format;
}

double DimensionStyle::ApplyRounding(double value, bool isAlternate) const {
    const double step = isAlternate ? AlternateUnitRounding : Rounding;
    // Zero means no rounding, and returning here also avoids dividing by it.
    if (step == 0) return value;
    const double ratio = value / step;
    return Vexmath::MathHelper::RoundHalfEven(ratio) * step;
}

void DimensionStyle::afterClone(const CadObject& source) {
    TableEntry::afterClone(source);
    const auto& style = static_cast<const DimensionStyle&>(source);
    // The copy gets clones of the referenced objects, so editing its text style or arrow blocks
    // leaves the source's alone. The text style is dereferenced directly because SetStyle refuses
    // null; the others may be absent and go through CloneOrNull.
    SetStyle(CloneTyped(*style.Style()));
    SetLeaderArrow(CloneOrNull(style.LeaderArrow()));
    SetArrowBlock(CloneOrNull(style.ArrowBlock()));
    SetDimArrow1(CloneOrNull(style.DimArrow1()));
    SetDimArrow2(CloneOrNull(style.DimArrow2()));
    SetLineType(CloneOrNull(style.LineType()));
    SetLineTypeExt1(CloneOrNull(style.LineTypeExt1()));
    SetLineTypeExt2(CloneOrNull(style.LineTypeExt2()));
}

void DimensionStyle::AssignDocument(CadDocument& document) {
    // The base call comes first, so the style already belongs to the document when its references
    // are assigned there.
    TableEntry::AssignDocument(document);
    forEachReference([&](auto& reference) { reference.Assign(*this, document); });
}

void DimensionStyle::UnassignDocument() {
    // The order matters. The references are released while the style still belongs to the
    // document, the base then detaches it, and last the targets are replaced by clones so that the
    // detached style shares none with the document it left.
    forEachReference([&](auto& reference) { reference.Release(*this); });
    TableEntry::UnassignDocument();
    forEachReference([](auto& reference) { reference.ReplaceByClone(); });
}

}  // namespace Draftel::Tables
