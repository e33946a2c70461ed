// The constant declarations of the entity base and the block markers.
#include "draftel/Blocks/Block.h"
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/Entity.h"
#include "draftel/Entities/Seqend.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;

// Each row holds a property name, its group codes, how a reference is expressed, a getter and a
// setter. Layer and LineType are referred to by name; their getters convert to a CadObject pointer
// so that references of different types leave in one form, while the setters take the exact type
// and go through SetLayer and SetLineType. Color covers two codes, 62 for the indexed colour and
// 420 for true colour. LineWeight is read as a 16-bit number but set as its enumeration.
const PropertyInfo entityProperties[] = {
    {"Layer", DxfCodes<8>, DxfReferenceType::Name, DRAFTEL_GETTER(Entity, std::shared_ptr<CadObject>(self.Layer())),
     DRAFTEL_SETTER(Entity, std::shared_ptr<Tables::Layer>, self.SetLayer(value))},
    {"LineType", DxfCodes<6>, DxfReferenceType::Name,
     DRAFTEL_GETTER(Entity, std::shared_ptr<CadObject>(self.LineType())),
     DRAFTEL_SETTER(Entity, std::shared_ptr<Tables::LineType>, self.SetLineType(value))},
    {"Color", DxfCodes<62, 420>, DxfReferenceType::None, DRAFTEL_GETTER(Entity, self.Color),
     DRAFTEL_SETTER(Entity, Draftel::Color, self.Color = value)},
    {"LineWeight", DxfCodes<370>, DxfReferenceType::None,
     DRAFTEL_GETTER(Entity, static_cast<std::int16_t>(self.LineWeight)),
     DRAFTEL_SETTER(Entity, LineWeightType, self.LineWeight = value)},
    {"LineTypeScale", DxfCodes<48>, DxfReferenceType::None, DRAFTEL_GETTER(Entity, self.LineTypeScale),
     DRAFTEL_SETTER(Entity, double, self.LineTypeScale = value)},
    {"Transparency", DxfCodes<440>, DxfReferenceType::None, DRAFTEL_GETTER(Entity, self.Transparency),
     DRAFTEL_SETTER(Entity, Draftel::Transparency, self.Transparency = value)},
    {"IsInvisible", DxfCodes<60>, DxfReferenceType::None, DRAFTEL_GETTER(Entity, self.IsInvisible),
     DRAFTEL_SETTER(Entity, bool, self.IsInvisible = value)},
};
}  // namespace

// Since the other entities link to this descriptor, the common properties are listed once here and
// found by following the base pointer.
const ClassInfo& Entity::StaticTypeInfo() {
    // The table is the seventh argument, so the sixth has to be written out even though it is only
    // false.
    static const ClassInfo info{"Draftel.Entities.Entity", &CadObject::StaticTypeInfo(), nullptr, "AcDbEntity",
                                ObjectKind::Abstract, false, entityProperties};
    return info;
}

// It has a record name but a null marker, and no table: a SEQEND record has no section of its own
// beyond the entity level.
const ClassInfo& Seqend::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.Seqend", &Entity::StaticTypeInfo(), "SEQEND", nullptr,
                                ObjectKind::Seqend};
    return info;
}

}  // namespace Draftel::Entities

namespace Draftel::Blocks {

namespace {
// Keeps absent text apart from empty text: no value gives an empty DxfValue, while a present ""
// gives a DxfValue holding an empty string.
DxfValue optionalText(const std::optional<std::string>& text) { return text ? DxfValue(*text) : DxfValue(); }

// Name answers to both 2 and 3, since a BLOCK record carries the name twice. XRefPath and Comments
// are read through optionalText, but their setters take a plain string, so assigning through the
// table always leaves a value present, even for empty text.
const PropertyInfo blockProperties[] = {
    {"Name", DxfCodes<2, 3>, DxfReferenceType::None, DRAFTEL_GETTER(Block, self.Name()),
     DRAFTEL_SETTER(Block, std::string, self.SetName(value))},
    {"BasePoint", DxfCodes<10, 20, 30>, DxfReferenceType::None, DRAFTEL_GETTER(Block, self.BasePoint),
     DRAFTEL_SETTER(Block, Vexmath::XYZ, self.BasePoint = value)},
    {"Flags", DxfCodes<70>, DxfReferenceType::None, DRAFTEL_GETTER(Block, static_cast<std::int32_t>(self.Flags)),
     DRAFTEL_SETTER(Block, Tables::BlockTypeFlags, self.Flags = value)},
    {"IsUnloaded", DxfCodes<71>, DxfReferenceType::None, DRAFTEL_GETTER(Block, self.IsUnloaded),
     DRAFTEL_SETTER(Block, bool, self.IsUnloaded = value)},
    {"XRefPath", DxfCodes<1>, DxfReferenceType::None, DRAFTEL_GETTER(Block, optionalText(self.XRefPath)),
     DRAFTEL_SETTER(Block, std::string, self.XRefPath = value)},
    {"Comments", DxfCodes<4>, DxfReferenceType::None, DRAFTEL_GETTER(Block, optionalText(self.Comments)),
     DRAFTEL_SETTER(Block, std::string, self.Comments = value)},
};
}  // namespace

// The marker is AcDbBlockBegin, not the class name, which pairs it with the AcDbBlockEnd of the
// closing record.
const ClassInfo& Block::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Blocks.Block", &Entities::Entity::StaticTypeInfo(), "BLOCK",
                                "AcDbBlockBegin", ObjectKind::Block, false, blockProperties};
    return info;
}

// No table is passed, so the end marker contributes its own section marker and just the properties
// inherited from Entity.
const ClassInfo& BlockEnd::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Blocks.BlockEnd", &Entities::Entity::StaticTypeInfo(), "ENDBLK",
                                "AcDbBlockEnd", ObjectKind::BlockEnd};
    return info;
}

}  // namespace Draftel::Blocks
