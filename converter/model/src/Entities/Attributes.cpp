/*
 * Copies the state that attribute definitions and attribute entities share. A clone runs through
 * afterClone, which gives it its own multiline text, while MatchDefinition fills an existing
 * attribute from a definition. That path goes through matchAttributeProperties, which leaves the
 * multiline text alone, so MatchDefinition copies it as a separate step.
 */
#include "draftel/CadObjectExtensions.h"
#include "draftel/Entities/AttributeBase.h"

namespace Draftel::Entities {

void AttributeBase::afterClone(const CadObject& source) {
    TextEntity::afterClone(source);
    const auto& attribute = static_cast<const AttributeBase&>(source);
    MText = CloneOrNull(attribute.MText);
}

void AttributeBase::matchAttributeProperties(const AttributeBase& source) {
    MatchProperties(&source);
    Thickness = source.Thickness;
    InsertPoint = source.InsertPoint;
    Height = source.Height;
    Value = source.Value;
    Rotation = source.Rotation;
    WidthFactor = source.WidthFactor;
    ObliqueAngle = source.ObliqueAngle;
    // Both outside any document counts as the same document.
    if (Style()->Document() == source.Style()->Document()) {
        // Within one document the style can be shared; a style owned by another document is cloned
        // below, so the two drawings stay independent.
        SetStyle(source.Style());
    } else {
        SetStyle(CloneTyped(*source.Style()));
    }
    Mirror = source.Mirror;
    HorizontalAlignment = source.HorizontalAlignment;
    AlignmentPoint = source.AlignmentPoint;
    Normal = source.Normal;
    attributeVerticalAlignment_ = source.attributeVerticalAlignment_;
    Version = source.Version;
    Tag = source.Tag;
    Flags = source.Flags;
    AttributeType = source.AttributeType;
    IsLocked = source.IsLocked;
}

void AttributeEntity::MatchDefinition(const AttributeDefinition& definition) {
    matchAttributeProperties(definition);
    // A null multiline text in the definition also clears the one held here.
    MText = CloneOrNull(definition.MText);
}

}  // namespace Draftel::Entities
