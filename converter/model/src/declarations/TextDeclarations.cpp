// The constant declarations of the text entities.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/MText.h"
#include "draftel/Entities/TextEntity.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;

// The member name is also turned into the property's text name, so renaming a member renames the
// property. Code lists with several numbers must be wrapped in parentheses, as in (DxfCodes<10,
// 20, 30>), because the preprocessor would otherwise split them at the commas into extra
// arguments.
#define DRAFTEL_VALUE(Type, name, codes, reference, ValueType)                   \
    {#name, codes, reference, DRAFTEL_GETTER(Type, ValueType(self.name)),         \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// The getter casts to the enum's underlying type, so changing that type in the enum's declaration
// also changes the type of the value handed out. The setter takes the enum itself.
#define DRAFTEL_ENUM(Type, name, codes, reference, Enum)                                                        \
    {#name, codes, reference, DRAFTEL_GETTER(Type, static_cast<std::underlying_type_t<Enum>>(self.name)),       \
     DRAFTEL_SETTER(Type, Enum, self.name = value)}

using namespace DeclarationShorthands;
// Two flags in one value: the style is referred to by name, and it may be absent.
constexpr auto optionalName = DxfReferenceType::Name | DxfReferenceType::Optional;

// Style goes through Style() and SetStyle() instead of a member, and its getter widens the pointer
// to CadObject. VerticalAlignment names TextEntity in the call, which switches off virtual
// dispatch, so a derived class's override is not reached from this row. Rotation and ObliqueAngle
// carry the angle flag, unlike the other doubles.
const PropertyInfo textProperties[] = {
    DRAFTEL_VALUE(TextEntity, Value, DxfCodes<1>, none, std::string),
    DRAFTEL_VALUE(TextEntity, InsertPoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_VALUE(TextEntity, AlignmentPoint, (DxfCodes<11, 21, 31>), optional, XYZ),
    DRAFTEL_VALUE(TextEntity, Height, DxfCodes<40>, none, double),
    DRAFTEL_VALUE(TextEntity, WidthFactor, DxfCodes<41>, optional, double),
    DRAFTEL_VALUE(TextEntity, Rotation, DxfCodes<50>, angle, double),
    DRAFTEL_VALUE(TextEntity, ObliqueAngle, DxfCodes<51>, angle, double),
    DRAFTEL_VALUE(TextEntity, Thickness, DxfCodes<39>, none, double),
    {"Style", DxfCodes<7>, optionalName, DRAFTEL_GETTER(TextEntity, std::shared_ptr<CadObject>(self.Style())),
     DRAFTEL_SETTER(TextEntity, std::shared_ptr<Tables::TextStyle>, self.SetStyle(value))},
    DRAFTEL_ENUM(TextEntity, Mirror, DxfCodes<71>, none, TextMirrorFlag),
    DRAFTEL_ENUM(TextEntity, HorizontalAlignment, DxfCodes<72>, none, TextHorizontalAlignment),
    {"VerticalAlignment", DxfCodes<73>, optional,
     // The text part's own alignment: attributes declare theirs under another code.
     DRAFTEL_GETTER(TextEntity, static_cast<std::int16_t>(self.TextEntity::VerticalAlignment())),
     DRAFTEL_SETTER(TextEntity, TextVerticalAlignmentType, self.TextEntity::SetVerticalAlignment(value))},
    DRAFTEL_VALUE(TextEntity, Normal, (DxfCodes<210, 220, 230>), none, XYZ),
};

// The codes belong to this entity and cannot be shared with the text table: 41 is a width factor
// there and RectangleWidth here, and 72 is the horizontal alignment there and DrawingDirection
// here. HorizontalWidth and VerticalHeight are flagged Ignored but still have a getter and a
// setter. BackgroundColor spreads one colour over three codes, 63, 421 and 430.
const PropertyInfo mtextProperties[] = {
    DRAFTEL_VALUE(MText, Value, DxfCodes<1>, none, std::string),
    DRAFTEL_VALUE(MText, InsertPoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_VALUE(MText, AlignmentPoint, (DxfCodes<11, 21, 31>), none, XYZ),
    DRAFTEL_VALUE(MText, Normal, (DxfCodes<210, 220, 230>), none, XYZ),
    DRAFTEL_VALUE(MText, Height, DxfCodes<40>, none, double),
    DRAFTEL_VALUE(MText, RectangleWidth, DxfCodes<41>, none, double),
    DRAFTEL_VALUE(MText, RectangleHeight, DxfCodes<46>, none, double),
    DRAFTEL_VALUE(MText, HorizontalWidth, DxfCodes<42>, DxfReferenceType::Ignored, double),
    DRAFTEL_VALUE(MText, VerticalHeight, DxfCodes<43>, DxfReferenceType::Ignored, double),
    DRAFTEL_ENUM(MText, AttachmentPoint, DxfCodes<71>, none, AttachmentPointType),
    DRAFTEL_ENUM(MText, DrawingDirection, DxfCodes<72>, none, DrawingDirectionType),
    DRAFTEL_ENUM(MText, LineSpacingStyle, DxfCodes<73>, none, LineSpacingStyleType),
    DRAFTEL_VALUE(MText, LineSpacing, DxfCodes<44>, none, double),
    {"Style", DxfCodes<7>, optionalName, DRAFTEL_GETTER(MText, std::shared_ptr<CadObject>(self.Style())),
     DRAFTEL_SETTER(MText, std::shared_ptr<Tables::TextStyle>, self.SetStyle(value))},
    DRAFTEL_ENUM(MText, BackgroundFillFlags, DxfCodes<90>, none, Entities::BackgroundFillFlags),
    DRAFTEL_VALUE(MText, BackgroundColor, (DxfCodes<63, 421, 430>), none, Draftel::Color),
    DRAFTEL_VALUE(MText, BackgroundScale, DxfCodes<45>, none, double),
    DRAFTEL_VALUE(MText, BackgroundTransparency, DxfCodes<441>, none, Draftel::Transparency),
};
}  // namespace

// The property table sits at namespace scope in this file and is tied to the class here, so a new
// row needs no change in this function.
const ClassInfo& TextEntity::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.TextEntity", &Entity::StaticTypeInfo(), "TEXT", "AcDbText",
                                ObjectKind::TextEntity, false, textProperties};
    return info;
}

// MText derives from Entity directly, not from TextEntity. Nothing declared for TEXT is inherited,
// which is why shared properties such as Value, Height and Style are listed again in its own
// table.
const ClassInfo& MText::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.MText", &Entity::StaticTypeInfo(), "MTEXT", "AcDbMText",
                                ObjectKind::MText, false, mtextProperties};
    return info;
}

}  // namespace Draftel::Entities

#undef DRAFTEL_ENUM
#undef DRAFTEL_VALUE
