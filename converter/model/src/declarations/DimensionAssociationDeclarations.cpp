// The constant declaration of the dimension association object.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/Dimension.h"
#include "draftel/Objects/DimensionAssociation.h"

namespace Draftel::Objects {

namespace {
using namespace DeclarationShorthands;

// The two enum properties are read as integers of fixed width, 32 bits for the flags and 16 for
// the rotated type, while their setters take the enums. The dimension is marked as a handle
// reference; its getter widens the pointer to CadObject, which needs the full Dimension type, and
// its setter takes only a Dimension.
const PropertyInfo dimensionAssociationProperties[] = {
    {"AssociativityFlags", DxfCodes<90>, none,
     DRAFTEL_GETTER(DimensionAssociation, static_cast<std::int32_t>(self.AssociativityFlags)),
     DRAFTEL_SETTER(DimensionAssociation, Objects::AssociativityFlags, self.AssociativityFlags = value)},
    {"Dimension", DxfCodes<330>, DxfReferenceType::Handle,
     DRAFTEL_GETTER(DimensionAssociation, std::shared_ptr<CadObject>(self.Dimension())),
     DRAFTEL_SETTER(DimensionAssociation, std::shared_ptr<Entities::Dimension>, self.SetDimension(value))},
    {"IsTransSpace", DxfCodes<70>, none, DRAFTEL_GETTER(DimensionAssociation, self.IsTransSpace),
     DRAFTEL_SETTER(DimensionAssociation, bool, self.IsTransSpace = value)},
    {"RotatedDimensionType", DxfCodes<71>, none,
     DRAFTEL_GETTER(DimensionAssociation, static_cast<std::int16_t>(self.RotatedDimensionType)),
     DRAFTEL_SETTER(DimensionAssociation, Objects::RotatedDimensionType, self.RotatedDimensionType = value)},
};
}  // namespace

// The base's info is requested while this one is being built, so the order in which source files
// are initialised does not matter.
const ClassInfo& DimensionAssociation::StaticTypeInfo() {
    // A local static is built once, even when several threads make the first call.
    static const ClassInfo info{"Draftel.Objects.DimensionAssociation", &NonGraphicalObject::StaticTypeInfo(),
                                "DIMASSOC", "AcDbDimAssoc", ObjectKind::DimensionAssociation, false,
                                dimensionAssociationProperties};
    return info;
}

}  // namespace Draftel::Objects
