// The constant declarations of solids, 3D faces, meshes and multilines.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/Face3D.h"
#include "draftel/Entities/MLine.h"
#include "draftel/Entities/Mesh.h"
#include "draftel/Entities/Solid.h"

namespace Draftel::Entities {

namespace {
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// The member name is also turned into the property name, so renaming a member renames the
// property. Code lists with several numbers are wrapped in parentheses at the call, because the
// preprocessor would otherwise split them at their commas.
#define DRAFTEL_VALUE(Type, name, codes, ValueType)                         \
    {#name, codes, none, DRAFTEL_GETTER(Type, ValueType(self.name)),         \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}
// Flag sets and enumerations travel as the 16-bit values their group codes hold.
#define DRAFTEL_SHORT(Type, name, codes, Enum)                                  \
    {#name, codes, none, DRAFTEL_GETTER(Type, static_cast<std::int16_t>(self.name)), \
     DRAFTEL_SETTER(Type, Enum, self.name = value)}
// The value is the container's size and the setter is null: a count follows from the elements and
// cannot be assigned. With 8 entries in Vertices, the getter gives 8.
#define DRAFTEL_COUNT(Type, name, codes)                                                                \
    {#name, codes, DxfReferenceType::Count,                                                             \
     DRAFTEL_GETTER(Type, static_cast<std::int32_t>(self.name.size())), nullptr}

// A point takes three codes, with Y at X plus 10 and Z at X plus 20: the second corner has 11, 21
// and 31. The corners are told apart by the last digit, 0 to 3.
const PropertyInfo solidProperties[] = {
    DRAFTEL_VALUE(Solid, FirstCorner, (DxfCodes<10, 20, 30>), XYZ),
    DRAFTEL_VALUE(Solid, SecondCorner, (DxfCodes<11, 21, 31>), XYZ),
    DRAFTEL_VALUE(Solid, ThirdCorner, (DxfCodes<12, 22, 32>), XYZ),
    DRAFTEL_VALUE(Solid, FourthCorner, (DxfCodes<13, 23, 33>), XYZ),
    DRAFTEL_VALUE(Solid, Thickness, DxfCodes<39>, double),
    DRAFTEL_VALUE(Solid, Normal, (DxfCodes<210, 220, 230>), XYZ),
};

// The corner codes match those of Solid, but code 70 holds the invisible-edge flags, and there is
// no thickness or normal.
const PropertyInfo face3DProperties[] = {
    DRAFTEL_VALUE(Face3D, FirstCorner, (DxfCodes<10, 20, 30>), XYZ),
    DRAFTEL_VALUE(Face3D, SecondCorner, (DxfCodes<11, 21, 31>), XYZ),
    DRAFTEL_VALUE(Face3D, ThirdCorner, (DxfCodes<12, 22, 32>), XYZ),
    DRAFTEL_VALUE(Face3D, FourthCorner, (DxfCodes<13, 23, 33>), XYZ),
    DRAFTEL_SHORT(Face3D, Flags, DxfCodes<70>, InvisibleEdgeFlags),
};

// The three counts are read-only rows; the elements themselves are not described by this table.
const PropertyInfo meshProperties[] = {
    DRAFTEL_VALUE(Mesh, Version, DxfCodes<71>, std::int16_t),
    DRAFTEL_VALUE(Mesh, BlendCrease, DxfCodes<72>, bool),
    DRAFTEL_VALUE(Mesh, SubdivisionLevel, DxfCodes<91>, std::int32_t),
    DRAFTEL_COUNT(Mesh, Vertices, DxfCodes<92>),
    DRAFTEL_COUNT(Mesh, Faces, DxfCodes<93>),
    DRAFTEL_COUNT(Mesh, Edges, DxfCodes<94>),
};

// Style combines Handle and Name because its two codes refer to the same object differently: 2 by
// name and 340 by handle. It is written out by hand since its getter converts to CadObject and its
// setter must call SetStyle.
const PropertyInfo mlineProperties[] = {
    {"Style", (DxfCodes<2, 340>), DxfReferenceType::Handle | DxfReferenceType::Name,
     DRAFTEL_GETTER(MLine, std::shared_ptr<CadObject>(self.Style())),
     DRAFTEL_SETTER(MLine, std::shared_ptr<Objects::MLineStyle>, self.SetStyle(value))},
    DRAFTEL_VALUE(MLine, ScaleFactor, DxfCodes<40>, double),
    DRAFTEL_SHORT(MLine, Justification, DxfCodes<70>, MLineJustification),
    DRAFTEL_SHORT(MLine, Flags, DxfCodes<71>, MLineFlags),
    DRAFTEL_VALUE(MLine, StartPoint, (DxfCodes<10, 20, 30>), XYZ),
    DRAFTEL_VALUE(MLine, Normal, (DxfCodes<210, 220, 230>), XYZ),
    DRAFTEL_COUNT(MLine, Vertices, DxfCodes<72>),
};

#undef DRAFTEL_VALUE
#undef DRAFTEL_SHORT
#undef DRAFTEL_COUNT
}  // namespace

// Type supplies the class, the end of the full name and the ObjectKind enumerator, so a kind of
// the same name must exist. Face3D gives "Draftel.Entities.Face3D" and ObjectKind::Face3D. The
// base is fixed to Entity.
#define DRAFTEL_FACE_INFO(Type, dxfName, marker, properties)                                                     \
    const ClassInfo& Type::StaticTypeInfo() {                                                                   \
        static const ClassInfo info{"Draftel.Entities." #Type, &Entity::StaticTypeInfo(), dxfName, marker,       \
                                    ObjectKind::Type, false, properties};                                       \
        return info;                                                                                            \
    }

// Record names and markers are passed in because they do not follow from the class: Solid uses
// AcDbTrace and Mesh uses AcDbSubDMesh.
DRAFTEL_FACE_INFO(Solid, "SOLID", "AcDbTrace", solidProperties)
DRAFTEL_FACE_INFO(Face3D, "3DFACE", "AcDbFace", face3DProperties)
DRAFTEL_FACE_INFO(Mesh, "MESH", "AcDbSubDMesh", meshProperties)
DRAFTEL_FACE_INFO(MLine, "MLINE", "AcDbMline", mlineProperties)

#undef DRAFTEL_FACE_INFO

}  // namespace Draftel::Entities
