/*
 * Reads point, line, circle, arc, ellipse, ray and construction line records into model objects.
 * Each method makes the entity, wraps it in a CadEntityTemplate, reads the common entity data,
 * then takes the entity's own fields from the object reader and returns the template. The common
 * data must come first because each read begins where the last one ended, and for the same reason
 * the assignments stand in stored order. Radii and ellipse ratios are adjusted on the way to their
 * setters; the other values go in as read.
 */
#include "draftel/Entities/Arc.h"
#include "draftel/Entities/Circle.h"
#include "draftel/Entities/Ellipse.h"
#include "draftel/Entities/Line.h"
#include "draftel/Entities/Point.h"
#include "draftel/Entities/Ray.h"
#include "draftel/Entities/XLine.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using Vexmath::XYZ;

namespace {

// The model refuses radii that are not positive; such a stored radius becomes the smallest one.
double positiveRadius(double radius) { return radius <= 0 ? 1e-12 : radius; }

// A ratio that exceeds 1 only by the rounding of the program that wrote it is 1.
double roundedRatio(double ratio) { return ratio > 1.0 && ratio <= 1.0 + 1e-9 ? 1.0 : ratio; }

}  // namespace

DwgObjectReader::TemplatePtr DwgObjectReader::readPoint() {
    auto point = std::make_shared<Entities::Point>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(point);
    readCommonEntityData(*cadTemplate);
    point->Location = _objectReader->Read3BitDouble();
    point->Thickness = _objectReader->ReadBitThickness();
    point->Normal = _objectReader->ReadBitExtrusion();
    point->Rotation = _objectReader->ReadBitDouble();
    return cadTemplate;
}

// R13 and R14 store both points in full. Later versions pack them, with each end coordinate coded
// against its start coordinate.
DwgObjectReader::TemplatePtr DwgObjectReader::readLine() {
    auto line = std::make_shared<Entities::Line>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(line);
    readCommonEntityData(*cadTemplate);
    if (R13_14Only) {
        line->StartPoint = _objectReader->ThreeBitDouble();
        line->EndPoint = _objectReader->ThreeBitDouble();
    } else {
        // One bit says that both Z values are zero. A line from (10, 5, 0) to (10, 8, 0) can set
        // it: 10 is read for the start X, the end X falls back to that 10, Y gives 5 and 8, and no
        // Z is read, so both stay 0.
        const bool zIsZero = _objectReader->ReadBit();
        const double startX = _objectReader->ReadDouble();
        const double endX = _objectReader->ReadBitDoubleWithDefault(startX);
        const double startY = _objectReader->ReadDouble();
        const double endY = _objectReader->ReadBitDoubleWithDefault(startY);
        double startZ = 0;
        double endZ = 0;
        if (!zIsZero) {
            startZ = _objectReader->ReadDouble();
            endZ = _objectReader->ReadBitDoubleWithDefault(startZ);
        }
        line->StartPoint = XYZ{startX, startY, startZ};
        line->EndPoint = XYZ{endX, endY, endZ};
    }
    line->Thickness = _objectReader->ReadBitThickness();
    line->Normal = _objectReader->ReadBitExtrusion();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readCircle() {
    auto circle = std::make_shared<Entities::Circle>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(circle);
    readCommonEntityData(*cadTemplate);
    circle->Center = _objectReader->ThreeBitDouble();
    // A stored radius of 0 or -3 reaches the setter as 1e-12, while 2.5 passes unchanged.
    circle->SetRadius(positiveRadius(_objectReader->BitDouble()));
    circle->Thickness = _objectReader->ReadBitThickness();
    circle->Normal = _objectReader->ReadBitExtrusion();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readArc() {
    auto arc = std::make_shared<Entities::Arc>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(arc);
    readCommonEntityData(*cadTemplate);
    arc->Center = _objectReader->ThreeBitDouble();
    arc->SetRadius(positiveRadius(_objectReader->BitDouble()));
    arc->Thickness = _objectReader->ReadBitThickness();
    arc->Normal = _objectReader->ReadBitExtrusion();
    // The first fields match those of a circle; the two angles stand behind the normal, start
    // before end.
    arc->StartAngle = _objectReader->BitDouble();
    arc->EndAngle = _objectReader->BitDouble();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readEllipse() {
    auto ellipse = std::make_shared<Entities::Ellipse>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(ellipse);
    readCommonEntityData(*cadTemplate);
    ellipse->Center = _objectReader->Read3BitDouble();
    ellipse->MajorAxisEndPoint = _objectReader->Read3BitDouble();
    // The normal is read as three bit-doubles here, not in the extrusion form that point, line,
    // circle and arc use, and no thickness is read.
    ellipse->Normal = _objectReader->Read3BitDouble();
    // A ratio of 1.0000000005 becomes 1, since it lies within 1e-9 above it; 0.5 and 1.1 both go
    // to the setter unchanged.
    ellipse->SetRadiusRatio(roundedRatio(_objectReader->ReadBitDouble()));
    ellipse->StartParameter = _objectReader->ReadBitDouble();
    ellipse->EndParameter = _objectReader->ReadBitDouble();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readRay() {
    auto ray = std::make_shared<Entities::Ray>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(ray);
    readCommonEntityData(*cadTemplate);
    ray->StartPoint = _objectReader->Read3BitDouble();
    ray->Direction = _objectReader->Read3BitDouble();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readXLine() {
    auto xline = std::make_shared<Entities::XLine>();
    auto cadTemplate = NewTemplate<CadEntityTemplate>(xline);
    readCommonEntityData(*cadTemplate);
    xline->FirstPoint = _objectReader->Read3BitDouble();
    xline->Direction = _objectReader->Read3BitDouble();
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
