// The constant declarations of the modeler geometries, embedded objects and the objects of
// architectural and mechanical applications that are kept without interpretation.
#include "draftel/DxfDeclarations.h"
#include "draftel/Entities/AecEntities/Wall.h"
#include "draftel/Entities/Mechanical/MechanicalEntity.h"
#include "draftel/Entities/ModelerGeometry.h"
#include "draftel/Entities/Ole2Frame.h"
#include "draftel/Entities/Surface.h"
#include "draftel/Objects/AEC/AecBinRecord.h"

namespace Draftel {

namespace {
using Entities::ModelerGeometry;
using Entities::Ole2Frame;
using Entities::Surface;
using Vexmath::XYZ;

using namespace DeclarationShorthands;

// The name argument serves twice: #name turns it into the string key and self.name reads the
// member, so the key always equals the member's spelling. DRAFTEL_VALUE(Surface, UIsolines,
// DxfCodes<71>, std::int16_t) gives the key "UIsolines" and a getter that yields
// std::int16_t(self.UIsolines). A code list with commas must stand in its own parentheses, as in
// (DxfCodes<10, 20, 30>), because the preprocessor splits arguments at commas inside angle
// brackets. The reference type is fixed to none, so properties that refer to other objects cannot
// use this macro.
#define DRAFTEL_VALUE(Type, name, codes, ValueType)                  \
    {#name, codes, none, DRAFTEL_GETTER(Type, ValueType(self.name)), \
     DRAFTEL_SETTER(Type, ValueType, self.name = value)}

// The data chunks (310) have no group value form here: the writer writes them as chunks of its own.
const PropertyInfo modelerProperties[] = {
    DRAFTEL_VALUE(ModelerGeometry, ModelerFormatVersion, DxfCodes<70>, std::int16_t),
    DRAFTEL_VALUE(ModelerGeometry, ProprietaryData, DxfCodes<1>, std::string),
    {"Guid", DxfCodes<2>, none, DRAFTEL_GETTER(ModelerGeometry, self.Guid.ToString()), nullptr},
};

// Only what Surface adds stands here. The version, data and Guid entries stay in modelerProperties
// and are reached through the base link of Surface's ClassInfo, so repeating them here would
// declare them twice along one chain.
const PropertyInfo surfaceProperties[] = {
    DRAFTEL_VALUE(Surface, UIsolines, DxfCodes<71>, std::int16_t),
    DRAFTEL_VALUE(Surface, VIsolines, DxfCodes<72>, std::int16_t),
};

// SourceApplication may hold nothing, so its getter tests it before dereferencing and otherwise
// gives a default-constructed DxfValue. Its setter takes a plain std::string, so setting through
// this table always leaves a value behind, even if the text is empty. OleObjectType is read as a
// 16-bit integer but assigned as the enum, hence the entry written out by hand: the macro would
// use one type for both directions. Each corner is one XYZ spread over three codes, for x, y and z
// in that order.
const PropertyInfo ole2FrameProperties[] = {
    DRAFTEL_VALUE(Ole2Frame, Version, DxfCodes<70>, std::int16_t),
    {"SourceApplication", DxfCodes<3>, none,
     DRAFTEL_GETTER(Ole2Frame, self.SourceApplication ? DxfValue(*self.SourceApplication) : DxfValue()),
     DRAFTEL_SETTER(Ole2Frame, std::string, self.SourceApplication = value)},
    DRAFTEL_VALUE(Ole2Frame, UpperLeftCorner, (DxfCodes<10, 20, 30>), XYZ),
    DRAFTEL_VALUE(Ole2Frame, LowerRightCorner, (DxfCodes<11, 21, 31>), XYZ),
    {"OleObjectType", DxfCodes<71>, none, DRAFTEL_GETTER(Ole2Frame, static_cast<std::int16_t>(self.OleObjectType)),
     DRAFTEL_SETTER(Ole2Frame, Entities::OleObjectType, self.OleObjectType = value)},
    DRAFTEL_VALUE(Ole2Frame, IsPaperSpace, DxfCodes<72>, bool),
};

#undef DRAFTEL_VALUE

// Returns the info of Entity by reference, which is what DRAFTEL_INFO needs, since it takes the
// address of its Base argument. Returning a copy would leave nothing lasting for that address to
// point at.
const ClassInfo& modelerEntityBase() { return Entities::Entity::StaticTypeInfo(); }
}  // namespace

// Defines the StaticTypeInfo of one class around a function-local static, so the info is built
// once, at the first call, and later calls return the same object. Base is an expression, not a
// class name: it is called while the info is being built, so the base's info exists first, even
// when it is defined in another source file. Because the base is complete first, it is also
// destroyed last, and the stored pointer holds for the whole life of the derived info.
#define DRAFTEL_INFO(Type, fullName, Base, dxfName, marker, kind, properties)                \
    const ClassInfo& Type::StaticTypeInfo() {                                               \
        static const ClassInfo info{fullName, &Base, dxfName, marker, kind, false, properties}; \
        return info;                                                                        \
    }

// A request for ExtrudedSurface first builds Surface, then ModelerGeometry, then Entity, each
// linked to the next by its base pointer. The abstract classes here have a null DXF name, because
// no record in a drawing bears one. Region and CadBody have a name but a null marker, which leaves
// AcDbModelerGeometry on their base as the nearest marker up the chain. Code that reads name or
// marker must therefore allow for null. The invocations take no semicolon, as each expands to a
// whole function definition.
DRAFTEL_INFO(Entities::ModelerGeometry, "Draftel.Entities.ModelerGeometry", modelerEntityBase(), nullptr,
             "AcDbModelerGeometry", ObjectKind::Abstract, modelerProperties)
DRAFTEL_INFO(Entities::Solid3D, "Draftel.Entities.Solid3D", ModelerGeometry::StaticTypeInfo(), "3DSOLID",
             "AcDb3dSolid", ObjectKind::Solid3D, {})
DRAFTEL_INFO(Entities::Region, "Draftel.Entities.Region", ModelerGeometry::StaticTypeInfo(), "REGION", nullptr,
             ObjectKind::Region, {})
DRAFTEL_INFO(Entities::CadBody, "Draftel.Entities.CadBody", ModelerGeometry::StaticTypeInfo(), "BODY", nullptr,
             ObjectKind::CadBody, {})
DRAFTEL_INFO(Entities::Surface, "Draftel.Entities.Surface", ModelerGeometry::StaticTypeInfo(), "SURFACE",
             "AcDbSurface", ObjectKind::Surface, surfaceProperties)
DRAFTEL_INFO(Entities::ExtrudedSurface, "Draftel.Entities.ExtrudedSurface", Surface::StaticTypeInfo(),
             "EXTRUDEDSURFACE", "AcDbExtrudedSurface", ObjectKind::ExtrudedSurface, {})
DRAFTEL_INFO(Entities::LoftedSurface, "Draftel.Entities.LoftedSurface", Surface::StaticTypeInfo(), "LOFTEDSURFACE",
             "AcDbLoftedSurface", ObjectKind::LoftedSurface, {})
DRAFTEL_INFO(Entities::NurbSurface, "Draftel.Entities.NurbSurface", Surface::StaticTypeInfo(), "NURBSURFACE",
             "AcDbNurbSurface", ObjectKind::NurbSurface, {})
DRAFTEL_INFO(Entities::PlaneSurface, "Draftel.Entities.PlaneSurface", Surface::StaticTypeInfo(), "PLANESURFACE",
             "AcDbPlaneSurface", ObjectKind::PlaneSurface, {})
DRAFTEL_INFO(Entities::RevolvedSurface, "Draftel.Entities.RevolvedSurface", Surface::StaticTypeInfo(),
             "REVOLVEDSURFACE", "AcDbRevolvedSurface", ObjectKind::RevolvedSurface, {})
DRAFTEL_INFO(Entities::SweptSurface, "Draftel.Entities.SweptSurface", Surface::StaticTypeInfo(), "SWEPTSURFACE",
             "AcDbSweptSurface", ObjectKind::SweptSurface, {})
DRAFTEL_INFO(Entities::Ole2Frame, "Draftel.Entities.Ole2Frame", modelerEntityBase(), "OLE2FRAME", "AcDbOle2Frame",
             ObjectKind::Ole2Frame, ole2FrameProperties)
DRAFTEL_INFO(Objects::AEC::AecBinRecord, "Draftel.Objects.AEC.AecBinRecord",
             Objects::NonGraphicalObject::StaticTypeInfo(), "BINRECORD", "BinRecord", ObjectKind::AecBinRecord, {})
DRAFTEL_INFO(Entities::AecEntities::AecEntity, "Draftel.Entities.AecEntities.AecEntity", modelerEntityBase(), nullptr,
             nullptr, ObjectKind::Abstract, {})
DRAFTEL_INFO(Entities::AecEntities::Wall, "Draftel.Entities.AecEntities.Wall",
             Entities::AecEntities::AecEntity::StaticTypeInfo(), "AEC_WALL", "AecDbWall", ObjectKind::Wall, {})
DRAFTEL_INFO(Entities::Mechanical::MechanicalEntity, "Draftel.Entities.Mechanical.MechanicalEntity", modelerEntityBase(),
             nullptr, nullptr, ObjectKind::Abstract, {})
DRAFTEL_INFO(Entities::Mechanical::AcmBalloon, "Draftel.Entities.Mechanical.AcmBalloon",
             Entities::Mechanical::MechanicalEntity::StaticTypeInfo(), "ACMBALLOON", "AcmBalloon",
             ObjectKind::AcmBalloon, {})
DRAFTEL_INFO(Entities::Mechanical::AcmPartList, "Draftel.Entities.Mechanical.AcmPartList",
             Entities::Mechanical::MechanicalEntity::StaticTypeInfo(), "ACMPARTLIST", "AcmPartList",
             ObjectKind::AcmPartList, {})
DRAFTEL_INFO(Entities::Mechanical::AcmPartRef, "Draftel.Entities.Mechanical.AcmPartRef",
             Entities::Mechanical::MechanicalEntity::StaticTypeInfo(), "ACMPARTREF", "AcmPartRef",
             ObjectKind::AcmPartRef, {})

#undef DRAFTEL_INFO

}  // namespace Draftel
