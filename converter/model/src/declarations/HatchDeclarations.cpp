// The constant declarations of the hatch.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/Hatch.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// The owner is fixed to Hatch, and the member is read and assigned directly; properties that need
// an accessor have to be written out in the table.
#define DRAFTEL_HATCH_VALUE(name, codes, ValueType)                              \
    {#name, codes, none, DRAFTEL_GETTER(Hatch, ValueType(self.name)),            \
     DRAFTEL_SETTER(Hatch, ValueType, self.name = value)}
// The getter widens the enumeration to 32 bits, while the setter expects the enumeration type
// itself.
#define DRAFTEL_HATCH_ENUM(name, codes, Enum)                                                  \
    {#name, codes, none, DRAFTEL_GETTER(Hatch, static_cast<std::int32_t>(self.name)),          \
     DRAFTEL_SETTER(Hatch, Enum, self.name = value)}

// Elevation uses code 30 alone, as just the Z of the elevation point matters. Pattern and
// GradientColor test the pointer before its Name, so a missing object or name gives an empty
// value, and neither can be set here. PatternAngle is tagged as an angle and, like PatternScale,
// goes through its accessors. Paths and SeedPoints report only their sizes: three paths give 91
// the value 3.
const PropertyInfo hatchProperties[] = {
    DRAFTEL_HATCH_VALUE(Elevation, DxfCodes<30>, double),
    DRAFTEL_HATCH_VALUE(Normal, (DxfCodes<210, 220, 230>), XYZ),
    {"Pattern", DxfCodes<2>, none,
     DRAFTEL_GETTER(Hatch, self.Pattern && self.Pattern->Name ? DxfValue(*self.Pattern->Name) : DxfValue()), nullptr},
    DRAFTEL_HATCH_VALUE(IsSolid, DxfCodes<70>, bool),
    DRAFTEL_HATCH_VALUE(IsAssociative, DxfCodes<71>, bool),
    DRAFTEL_HATCH_ENUM(Style, DxfCodes<75>, HatchStyleType),
    DRAFTEL_HATCH_ENUM(PatternType, DxfCodes<76>, HatchPatternType),
    {"PatternAngle", DxfCodes<52>, angle, DRAFTEL_GETTER(Hatch, self.PatternAngle()),
     DRAFTEL_SETTER(Hatch, double, self.SetPatternAngle(value))},
    {"PatternScale", DxfCodes<41>, none, DRAFTEL_GETTER(Hatch, self.PatternScale()),
     DRAFTEL_SETTER(Hatch, double, self.SetPatternScale(value))},
    DRAFTEL_HATCH_VALUE(IsDouble, DxfCodes<77>, bool),
    DRAFTEL_HATCH_VALUE(PixelSize, DxfCodes<47>, double),
    {"Paths", DxfCodes<91>, DxfReferenceType::Count,
     DRAFTEL_GETTER(Hatch, static_cast<std::int32_t>(self.Paths.size())), nullptr},
    {"SeedPoints", DxfCodes<98>, DxfReferenceType::Count,
     DRAFTEL_GETTER(Hatch, static_cast<std::int32_t>(self.SeedPoints.size())), nullptr},
    {"GradientColor", DxfCodes<470>, none,
     DRAFTEL_GETTER(Hatch, self.GradientColor && self.GradientColor->Name ? DxfValue(*self.GradientColor->Name)
                                                                          : DxfValue()),
     nullptr},
};

#undef DRAFTEL_HATCH_ENUM
#undef DRAFTEL_HATCH_VALUE
}  // namespace

// The hatch has a single section of its own, so the whole table belongs to AcDbHatch and the
// common properties come from Entity.
const ClassInfo& Hatch::StaticTypeInfo() {
    static const ClassInfo info{"Draftel.Entities.Hatch", &Entity::StaticTypeInfo(), "HATCH",
                                "AcDbHatch", ObjectKind::Hatch, false, hatchProperties};
    return info;
}

}  // namespace Draftel::Entities
