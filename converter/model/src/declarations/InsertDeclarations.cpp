// The constant declarations of inserts and attributes.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/AttributeBase.h"
#include "draftel/Entities/Insert.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// Builds one row around a plain field. #name turns the member's identifier into the property name,
// so renaming the field also changes the declared name. ValueType is both what the getter converts
// the field to and what the setter accepts. A code list with commas, such as (DxfCodes<10, 20,
// 30>), must stay in parentheses, or the preprocessor would split it into three macro arguments.
#define DRAFTEL_VALUE(Type, name, codes, reference, ValueType)           \
    {#name, codes, reference, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// Scales go through accessors, not fields: XScale expands to self.XScale() and
// self.SetXScale(value), so whatever the class does in its setter applies here too. The code is a
// bare number because the macro wraps it in DxfCodes itself.
#define DRAFTEL_SCALE(name, code)                                                                              \
    {#name, DxfCodes<code>, none, DRAFTEL_GETTER(Insert, self.name()),                                        \
     DRAFTEL_SETTER(Insert, double, self.Set##name(value))}

// The getter of Block widens the block record to a CadObject pointer, while its setter takes a
// BlockRecord pointer. HasAttributes is computed by a method and has a null setter, so it can be
// read but not assigned through this table.
const PropertyInfo insertProperties[] = {
    {"Block", DxfCodes<2>, DxfReferenceType::Name, DRAFTEL_GETTER(Insert, std::shared_ptr<CadObject>(self.Block())),
     DRAFTEL_SETTER(Insert, std::shared_ptr<Tables::BlockRecord>, self.SetBlock(value))},
    DRAFTEL_VALUE(Insert, InsertPoint, (DxfCodes<10, 20, 30>), none, XYZ),
    DRAFTEL_SCALE(XScale, 41),
    DRAFTEL_SCALE(YScale, 42),
    DRAFTEL_SCALE(ZScale, 43),
    DRAFTEL_VALUE(Insert, Rotation, DxfCodes<50>, DxfReferenceType::IsAngle, double),
    DRAFTEL_VALUE(Insert, Normal, (DxfCodes<210, 220, 230>), none, XYZ),
    DRAFTEL_VALUE(Insert, ColumnCount, DxfCodes<70>, optional, std::uint16_t),
    DRAFTEL_VALUE(Insert, RowCount, DxfCodes<71>, optional, std::uint16_t),
    DRAFTEL_VALUE(Insert, ColumnSpacing, DxfCodes<44>, optional, double),
    DRAFTEL_VALUE(Insert, RowSpacing, DxfCodes<45>, optional, double),
    {"HasAttributes", DxfCodes<66>, DxfReferenceType::Ignored, DRAFTEL_GETTER(Insert, self.HasAttributes()), nullptr},
};

// The enums are read as integers but set as their enum types. DXF keeps the vertical alignment of
// attributes in group 74, where plain TEXT uses 73.
const PropertyInfo attributeBaseProperties[] = {
    DRAFTEL_VALUE(AttributeBase, Tag, DxfCodes<2>, none, std::string),
    {"AttributeType", DxfCodes<71>, none,
     DRAFTEL_GETTER(AttributeBase, static_cast<std::int32_t>(self.AttributeType)),
     DRAFTEL_SETTER(AttributeBase, AttributeType, self.AttributeType = value)},
    {"Flags", DxfCodes<70>, none, DRAFTEL_GETTER(AttributeBase, static_cast<std::int32_t>(self.Flags)),
     DRAFTEL_SETTER(AttributeBase, AttributeFlags, self.Flags = value)},
    {"VerticalAlignment", DxfCodes<74>, none,
     DRAFTEL_GETTER(AttributeBase, static_cast<std::int16_t>(self.VerticalAlignment())),
     DRAFTEL_SETTER(AttributeBase, TextVerticalAlignmentType, self.SetVerticalAlignment(value))},
    DRAFTEL_VALUE(AttributeBase, Version, DxfCodes<280>, none, std::uint8_t),
};

const PropertyInfo attributeDefinitionProperties[] = {
    DRAFTEL_VALUE(AttributeDefinition, Prompt, DxfCodes<3>, none, std::string),
};
}  // namespace

// The info is built on the first call and the same object is returned afterwards, so its address
// stays stable. Building it calls Entity::StaticTypeInfo(), which makes the base ready whatever
// order the source files are initialised in.
const ClassInfo& Insert::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.Insert", &Entity::StaticTypeInfo(), "INSERT",
                                "AcDbBlockReference", ObjectKind::Insert, false, insertProperties};
    return info;
}

// Abstract level with neither a record name nor a subclass marker; the ATTDEF and ATTRIB
// declarations below supply both.
const ClassInfo& AttributeBase::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.AttributeBase", &TextEntity::StaticTypeInfo(), nullptr, nullptr,
                                ObjectKind::Abstract, true, attributeBaseProperties};
    return info;
}

const ClassInfo& AttributeDefinition::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.AttributeDefinition", &AttributeBase::StaticTypeInfo(), "ATTDEF",
                                "AcDbAttributeDefinition", ObjectKind::AttributeDefinition, false,
                                attributeDefinitionProperties};
    return info;
}

// Adds no properties, so the trailing arguments are left to their defaults; tag, flags and the
// rest are reached through the AttributeBase info.
const ClassInfo& AttributeEntity::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.AttributeEntity", &AttributeBase::StaticTypeInfo(), "ATTRIB",
                                "AcDbAttribute", ObjectKind::AttributeEntity};
    return info;
}

}  // namespace Draftel::Entities

#undef DRAFTEL_SCALE
#undef DRAFTEL_VALUE
