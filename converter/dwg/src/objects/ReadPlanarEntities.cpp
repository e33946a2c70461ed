/*
 * Reads flat entities: solids and traces, 3D faces, shapes and tolerances. Each method takes the
 * common entity data first, then the entity's own values in stored order. The 3D face and the
 * tolerance have a different layout in R13 and R14 files. Shape file and dimension style are kept
 * in the templates as handles.
 */
#include "draftel/Entities/Face3D.h"
#include "draftel/Entities/Solid.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadShapeTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using Vexmath::XYZ;

// SOLID and TRACE records alike: four corners in the plane of one elevation.
DwgObjectReader::TemplatePtr DwgObjectReader::readSolid() {
    auto solid = std::make_shared<Entities::Solid>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(solid);
    readCommonEntityData(*cadTemplate);
    solid->Thickness = _objectReader->ReadBitThickness();
    // Stored once, ahead of the corners, and used as the Z of all four: elevation 2.5 and the pair
    // (1, 4) give the corner (1, 4, 2.5).
    const double elevation = _objectReader->ReadBitDouble();
    // The pointers fix the order in which the stored pairs reach the corners.
    XYZ* corners[] = {&solid->FirstCorner, &solid->SecondCorner, &solid->ThirdCorner, &solid->FourthCorner};
    for (XYZ* corner : corners) {
        const auto xy = _objectReader->Read2RawDouble();
        *corner = XYZ{xy.X, xy.Y, elevation};
    }
    solid->Normal = _objectReader->ReadBitExtrusion();
    return cadTemplate;
}

// Reads four independent corners, which need not lie in one plane, and the flags for invisible
// edges.
DwgObjectReader::TemplatePtr DwgObjectReader::read3dFace() {
    auto face = std::make_shared<Entities::Face3D>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(face);
    readCommonEntityData(*cadTemplate);
    // The older layout stores four full points, with the flags present in every record.
    if (R13_14Only) {
        face->FirstCorner = _objectReader->Read3BitDouble();
        face->SecondCorner = _objectReader->Read3BitDouble();
        face->ThirdCorner = _objectReader->Read3BitDouble();
        face->FourthCorner = _objectReader->Read3BitDouble();
        face->Flags = static_cast<Entities::InvisibleEdgeFlags>(_objectReader->ReadBitShort());
        return cadTemplate;
    }
    // The sense is inverted: 1 means that no flags are stored. Both bits come before the
    // coordinates, although this one is not used until the end.
    const bool hasNoFlags = _objectReader->ReadBit();
    const bool zIsZero = _objectReader->ReadBit();
    const double x = _objectReader->ReadDouble();
    const double y = _objectReader->ReadDouble();
    const double z = zIsZero ? 0.0 : _objectReader->ReadDouble();
    face->FirstCorner = XYZ{x, y, z};
    // Each corner takes the one before it as default, so the order cannot change. After a first
    // corner of (10, 0, 5), a second that stores just a new X of 20 becomes (20, 0, 5).
    face->SecondCorner = _objectReader->Read3BitDoubleWithDefault(face->FirstCorner);
    face->ThirdCorner = _objectReader->Read3BitDoubleWithDefault(face->SecondCorner);
    face->FourthCorner = _objectReader->Read3BitDoubleWithDefault(face->ThirdCorner);
    // Without stored flags the face keeps its default.
    if (!hasNoFlags) face->Flags = static_cast<Entities::InvisibleEdgeFlags>(_objectReader->ReadBitShort());
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readShape() {
    auto shape = std::make_shared<Entities::Shape>();
    auto cadTemplate = NewTemplate<CadShapeTemplate>(shape);
    readCommonEntityData(*cadTemplate);
    shape->InsertionPoint = _objectReader->Read3BitDouble();
    shape->Size = _objectReader->ReadBitDouble();
    shape->Rotation = _objectReader->ReadBitDouble();
    shape->RelativeXScale = _objectReader->ReadBitDouble();
    shape->ObliqueAngle = _objectReader->ReadBitDouble();
    // Thickness and normal are stored here as plain values, not in the special forms that the
    // solid uses.
    shape->Thickness = _objectReader->ReadBitDouble();
    // The signed short is taken back to its unsigned value: 40000 arrives as -25536 and becomes
    // 40000 again.
    shape->ShapeIndex = static_cast<std::uint16_t>(_objectReader->ReadBitShort());
    shape->Normal = _objectReader->Read3BitDouble();
    cadTemplate->ShapeFileHandle = handleReference();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readTolerance() {
    auto tolerance = std::make_shared<Entities::Tolerance>();
    auto cadTemplate = NewTemplate<CadToleranceTemplate>(tolerance);
    readCommonEntityData(*cadTemplate);
    // R13 and R14 put three more values before the insertion point. They are dropped, but without
    // reading them the point would start at the wrong bits.
    if (R13_14Only) {
        _objectReader->ReadBitShort();
        _objectReader->ReadBitDouble();
        _objectReader->ReadBitDouble();
    }
    tolerance->InsertionPoint = _objectReader->Read3BitDouble();
    tolerance->Direction = _objectReader->Read3BitDouble();
    tolerance->Normal = _objectReader->Read3BitDouble();
    tolerance->Text = _textReader->ReadVariableText();
    cadTemplate->DimensionStyleHandle = handleReference();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
