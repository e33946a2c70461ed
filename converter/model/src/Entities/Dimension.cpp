// The dimension base: its style and block references, the measurement text and the style override
// that drawings keep in extended data.
#include "draftel/Entities/Dimension.h"

#include "draftel/CadDocument.h"
#include "draftel/CadObjectExtensions.h"
#include "draftel/DocumentContainers.h"
#include "draftel/Exceptions.h"
#include "draftel/Tables/Collections/BlockRecordsTable.h"
#include "draftel/Tables/Collections/DimensionStylesTable.h"
#include "draftel/Types/Units/UnitStyleFormat.h"
#include "draftel/XData/ExtendedData.h"

namespace Draftel::Entities {

namespace {
// Bits that share the flags field with the kind of dimension but do not name a kind. Kind() masks
// them out: a radius dimension with BlockReference and TextUserDefinedLocation set still yields
// Radius.
constexpr DimensionType dimensionFlagBits =
    DimensionType::BlockReference | DimensionType::OrdinateTypeX | DimensionType::TextUserDefinedLocation;

// The group value an extended-data record carries, or nothing for records a style property cannot take.
std::optional<DxfValue> overrideValueOf(const XData::ExtendedDataRecord& record) {
    using namespace XData;
    if (const auto* value = dynamic_cast<const ExtendedDataInteger16*>(&record)) return DxfValue(value->Value);
    if (const auto* value = dynamic_cast<const ExtendedDataInteger32*>(&record)) return DxfValue(value->Value);
    if (const auto* value = dynamic_cast<const ExtendedDataNumber*>(&record)) return DxfValue(value->Value);
    if (const auto* value = dynamic_cast<const ExtendedDataString*>(&record)) return DxfValue(value->Value);
    return std::nullopt;
}

bool isControlString(const XData::ExtendedDataRecord& record) {
    return dynamic_cast<const XData::ExtendedDataControlString*>(&record) != nullptr;
}
}  // namespace

// The style starts as a new one under the default name, so Style() can be dereferenced from the
// start. The block stays unset until one is assigned or built.
Dimension::Dimension(DimensionType kind)
    : style_(DocumentContainers::dimensionStyles,
             std::make_shared<Tables::DimensionStyle>(Tables::DimensionStyle::DefaultName)),
      block_(DocumentContainers::blockRecords) {
    Flags = kind | DimensionType::BlockReference;
}

void Dimension::SetStyle(std::shared_ptr<Tables::DimensionStyle> value) {
    // Text formatting and block building dereference the style without a test, so null must not
    // get in.
    if (!value) throw ArgumentNullException("value");
    style_.Set(*this, std::move(value));
}

// Null is not refused here, unlike for the style: AssignDocument and createBlock both test for a
// missing block.
void Dimension::SetBlock(std::shared_ptr<Tables::BlockRecord> value) { block_.Set(*this, std::move(value)); }

DimensionType Dimension::Kind() const { return Flags & ~dimensionFlagBits; }

bool Dimension::IsTextUserDefinedLocation() const {
    return Vexutil::Extensions::HasFlag(Flags, DimensionType::TextUserDefinedLocation);
}

// While this flag is set, rebuilding the block keeps TextMiddlePoint instead of computing it from
// the geometry.
void Dimension::SetIsTextUserDefinedLocation(bool value) {
    if (value) {
        Vexutil::Extensions::AddFlag(Flags, DimensionType::TextUserDefinedLocation);
    } else {
        Vexutil::Extensions::RemoveFlag(Flags, DimensionType::TextUserDefinedLocation);
    }
}

bool Dimension::IsAngular() const {
    const DimensionType kind = Kind();
    return kind == DimensionType::Angular || kind == DimensionType::Angular3Point;
}

// An override counts as present when the first record under the "ACAD" application is a string
// equal to the entry name. The same name further down the list is not found.
bool Dimension::HasStyleOverride() const {
    const auto byName = ExtendedData().GetExtendedDataByName();
    const auto found = byName.find("ACAD");
    if (found == byName.end() || found->second.Records.empty()) return false;
    const auto* first = dynamic_cast<const XData::ExtendedDataString*>(found->second.Records.front().get());
    return first && first->Value == StyleOverrideEntryName;
}

std::optional<DxfClassMap> Dimension::GetStyleOverrideMap() const {
    if (!HasStyleOverride()) return std::nullopt;
    const auto byName = ExtendedData().GetExtendedDataByName();
    const auto& records = byName.at("ACAD").Records;

    // The pairs lie between the first two control strings. For the records name, open, code,
    // value, close, begin stops at 1 and moves to 2, end stops at 4, and the two records between
    // form one pair. If no closing control string follows, the pairs run to the end of the list.
    std::size_t begin = 0;
    while (begin < records.size() && !isControlString(*records[begin])) ++begin;
    if (begin == records.size()) return std::nullopt;
    ++begin;
    std::size_t end = begin;
    while (end < records.size() && !isControlString(*records[end])) ++end;
    // With an odd count codes and values no longer line up, so the whole override is dropped
    // rather than read out of step.
    if ((end - begin) % 2 != 0) return std::nullopt;

    const DxfClassMap styleMap = DxfClassMap::Create<Tables::DimensionStyle>();
    DxfClassMap result;
    result.Name = StyleOverrideEntryName;
    // A pair whose code record is not a 16-bit integer, whose code is no style property or whose value
    // a property cannot hold is skipped; a repeated code keeps its last value.
    for (std::size_t i = begin; i < end; i += 2) {
        const auto* code = dynamic_cast<const XData::ExtendedDataInteger16*>(records[i].get());
        if (!code) continue;
        const DxfProperty* property = styleMap.DxfProperties.Find(code->Value);
        const std::optional<DxfValue> value = overrideValueOf(*records[i + 1]);
        if (!property || !value) continue;
        // Takes the accessor from the style's map and carries the override's value beside it;
        // nothing is written to a style until GetActiveDimensionStyle applies it.
        DxfProperty overridden(property->Property(), code->Value);
        overridden.StoredValue = *value;
        // Removing the earlier entry first lets the later value of a repeated code take its place.
        result.DxfProperties.Remove(code->Value);
        result.DxfProperties.TryAdd(code->Value, overridden);
    }
    return result;
}

std::shared_ptr<Tables::DimensionStyle> Dimension::GetActiveDimensionStyle() const {
    const std::optional<DxfClassMap> overrides = GetStyleOverrideMap();
    // Without an override the caller gets the dimension's own style, not a copy, so a change made
    // through the result would alter that style.
    if (!overrides) return Style();
    // Overrides go onto a clone, which keeps them away from other dimensions that use the same
    // style.
    auto active = CloneTyped(*Style());
    active->SetName("override");
    overrides->DxfProperties.ForEach([&](const int& code, const DxfProperty& property) {
        // A value the property refuses leaves the style's own value.
        try {
            property.SetValue(code, *active, property.StoredValue);
        } catch (const std::exception&) {
        }
    });
    return active;
}

// Builds the displayed text in three steps: round and format the measurement, add prefix and
// suffix, then put the result into the user's text. The style is passed in, so the caller decides
// whether overrides count.
std::string Dimension::GetMeasurementText(const Tables::DimensionStyle& style) const {
    using Draftel::AngularUnitFormat;
    using Draftel::LinearUnitFormat;
    const double value = style.ApplyRounding(Measurement(), false);
    const Types::Units::UnitStyleFormat format = style.GetUnitStyleFormat();
    std::string formatted;
    if (IsAngular()) {
        switch (style.AngularUnit) {
            case AngularUnitFormat::DecimalDegrees: formatted = format.ToDegrees(value); break;
            case AngularUnitFormat::DegreesMinutesSeconds: formatted = format.ToDegreesMinutesSeconds(value); break;
            case AngularUnitFormat::Gradians: formatted = format.ToGradians(value); break;
            case AngularUnitFormat::Radians: formatted = format.ToRadians(value); break;
            default: formatted = format.ToDecimal(value, true); break;
        }
    } else {
        // The factor applies to the rounded value, and the product is not rounded again here: 2.5
        // after rounding with a factor of 2 is formatted as 5. Angles skip the factor, since
        // scaling lengths does not change them.
        const double scaled = value * style.LinearScaleFactor;
        switch (style.LinearUnitFormat) {
            case LinearUnitFormat::Scientific: formatted = format.ToScientific(scaled); break;
            case LinearUnitFormat::Engineering: formatted = format.ToEngineering(scaled); break;
            case LinearUnitFormat::Architectural: formatted = format.ToArchitectural(scaled); break;
            case LinearUnitFormat::Fractional: formatted = format.ToFractional(scaled); break;
            default: formatted = format.ToDecimal(scaled, false); break;
        }
    }

    std::string prefix = style.Prefix();
    // A prefix set in the style replaces the built-in one for diameters and radii; the two are not
    // combined.
    if (prefix.empty()) {
        if (Kind() == DimensionType::Diameter) prefix = "\xC3\x98";
        if (Kind() == DimensionType::Radius) prefix = "R";
    }
    const std::string measurement = prefix + formatted + style.Suffix();
    if (!Text || Text->empty()) return measurement;

    std::string result;
    const std::string& text = *Text;
    std::size_t from = 0;
    // Each "<>" stands for the measurement: with "12.5", the text "<> typ (<>)" becomes "12.5 typ
    // (12.5)". The search runs over the user's text and not over the result, so inserted text is
    // not searched again. Text without the marker replaces the measurement altogether.
    for (std::size_t at = text.find("<>"); at != std::string::npos; at = text.find("<>", from)) {
        result.append(text, from, at - from);
        result += measurement;
        from = at + 2;
    }
    result.append(text, from, std::string::npos);
    return result;
}

void Dimension::AssignDocument(CadDocument& document) {
    Entity::AssignDocument(document);
    style_.Assign(*this, document);
    block_.Assign(*this, document);
    const std::shared_ptr<Tables::BlockRecord>& block = Block();
    if (!block) return;

    // The block name follows the handle, so handle 42 gives "*D42", and a block that was named
    // under a different handle is renamed on joining the document.
    const std::string name = generateBlockName();
    if (block->Name() == name) return;
    // The drawing may already hold a block of that name (a block kept from another dimension, or an
    // ordinary one): the block then keeps its own name, and the drawing still reads.
    const auto& records = document.BlockRecords();
    std::shared_ptr<Tables::BlockRecord> existing;
    std::string refusal;
    if (records && records->TryGetValue(name, existing) && existing != block) {
        refusal = "the name is taken by another block";
    } else {
        // Caught so that a refused name ends in a warning and the dimension still joins the
        // document.
        try {
            block->SetName(name);
        } catch (const std::exception& error) {
            refusal = error.what();
        }
    }
    if (refusal.empty()) return;
    const NotificationEventArgs warning("The block " + block->Name() + " of dimension " + std::to_string(Handle()) +
                                            " keeps its name, not " + name + ": " + refusal,
                                        NotificationType::Warning);
    document.OnNotification.Raise(warning);
}

void Dimension::UnassignDocument() {
    // Both references are released while the dimension still belongs to the document. The clones
    // follow after it has left, so later edits do not reach the drawing's style or block.
    style_.Release(*this);
    block_.Release(*this);
    Entity::UnassignDocument();
    style_.ReplaceByClone();
    block_.ReplaceByClone();
}

void Dimension::afterClone(const CadObject& source) {
    Entity::afterClone(source);
    // Without these copies, rebuilding the clone's block would clear and refill the block of the
    // original.
    style_.ReplaceByClone();
    block_.ReplaceByClone();
}

}  // namespace Draftel::Entities
