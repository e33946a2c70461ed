// The eight dimension kinds and the dimension association object.
#include "draftel/Entities/DimensionKinds.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadDimensionTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;
using Entities::DimensionType;
using Vexmath::XYZ;

// Reads what the dimension kinds have in common and must run before the fields of the kind. The
// text point and the insertion point are stored flat, as X and Y, and share one elevation. The Z
// given to the text point here is used again by readDimLine2pt.
void DwgObjectReader::readCommonDimensionData(CadDimensionTemplate& cadTemplate) {
    readCommonEntityData(cadTemplate);
    Entities::Dimension& dimension = *cadTemplate.Object();
    if (R2010Plus) dimension.Version = _objectReader->ReadByte();
    dimension.Normal = _objectReader->Read3BitDouble();
    const Vexmath::XY textMiddle = _objectReader->Read2RawDouble();
    const double elevation = _objectReader->ReadBitDouble();
    dimension.TextMiddlePoint = XYZ(textMiddle.X, textMiddle.Y, elevation);
    // Bit 0 set means the text sits where the dimension puts it.
    const std::uint8_t flags = _objectReader->ReadByte();
    // The stored bit is turned round: flags of 1 give false, and flags of 0 give true, for a
    // location chosen by the user.
    dimension.SetIsTextUserDefinedLocation((flags & 1) == 0);
    dimension.Text = _textReader->ReadVariableText();
    dimension.TextRotation = _objectReader->ReadBitDouble();
    dimension.HorizontalDirection = _objectReader->ReadBitDouble();
    // The insertion scale and rotation of the block: the block record carries its own placement.
    for (int i = 0; i < 4; ++i) _objectReader->ReadBitDouble();
    if (R2000Plus) {
        dimension.AttachmentPoint = static_cast<Entities::AttachmentPointType>(_objectReader->ReadBitShort());
        dimension.LineSpacingStyle = static_cast<Entities::LineSpacingStyleType>(_objectReader->ReadBitShort());
        dimension.LineSpacingFactor = _objectReader->ReadBitDouble();
        // The stored measurement: the model computes it from the points.
        _objectReader->ReadBitDouble();
    }
    if (R2007Plus) {
        _objectReader->ReadBit();
        dimension.FlipArrow1 = _objectReader->ReadBit();
        dimension.FlipArrow2 = _objectReader->ReadBit();
    }
    const Vexmath::XY insertion = _objectReader->Read2RawDouble();
    // The elevation was read much earlier, next to the text point; no Z is stored with the
    // insertion point.
    dimension.InsertionPoint = XYZ(insertion.X, insertion.Y, elevation);
}

void DwgObjectReader::readCommonDimensionAlignedData(CadDimensionTemplate& cadTemplate) {
    // The cast needs an object that is a DimensionAligned or derives from it. The aligned and
    // linear kinds are the ones that come through here.
    auto& dimension = static_cast<Entities::DimensionAligned&>(*cadTemplate.CadObject());
    dimension.FirstPoint = _objectReader->Read3BitDouble();
    dimension.SecondPoint = _objectReader->Read3BitDouble();
    dimension.DefinitionPoint = _objectReader->Read3BitDouble();
    dimension.ExtLineRotation = _objectReader->ReadBitDouble();
}

// Takes the style handle first and the block handle second; order alone tells the two apart.
void DwgObjectReader::readCommonDimensionHandles(CadDimensionTemplate& cadTemplate) {
    cadTemplate.StyleHandle = handleReference();
    cadTemplate.BlockHandle = handleReference();
}

// Frame shared by the eight dimension kinds: it makes the object and its template, reads the
// common data, calls readFields for the kind's own fields and then reads the handles. The callable
// gets the concrete object, already filled with the common data, and the template for helpers that
// need it. A new kind needs just its type and a callable that reads its fields in stored order.
template <typename TDimension, typename TReadFields>
DwgObjectReader::TemplatePtr DwgObjectReader::readDimensionKind(TReadFields&& readFields) {
    auto dimension = std::make_shared<TDimension>();
    auto cadTemplate = NewTemplate<CadDimensionTemplate>(dimension);
    readCommonDimensionData(*cadTemplate);
    readFields(*dimension, *cadTemplate);
    readCommonDimensionHandles(*cadTemplate);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDimAligned() {
    return readDimensionKind<Entities::DimensionAligned>(
        [&](Entities::DimensionAligned&, CadDimensionTemplate& t) { readCommonDimensionAlignedData(t); });
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDimLinear() {
    return readDimensionKind<Entities::DimensionLinear>([&](Entities::DimensionLinear& d, CadDimensionTemplate& t) {
        readCommonDimensionAlignedData(t);
        // The rotation is the one field read for a linear record beyond the aligned ones.
        d.Rotation = _objectReader->ReadBitDouble();
    });
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDimOrdinate() {
    return readDimensionKind<Entities::DimensionOrdinate>([&](Entities::DimensionOrdinate& d, CadDimensionTemplate&) {
        d.DefinitionPoint = _objectReader->Read3BitDouble();
        d.FeatureLocation = _objectReader->Read3BitDouble();
        d.LeaderEndpoint = _objectReader->Read3BitDouble();
        // Only bit 0 counts: a byte of 1 or 3 gives type X, and 0 or 2 does not.
        d.SetIsOrdinateTypeX((_objectReader->ReadByte() & 1) != 0);
    });
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDimAngular3pt() {
    return readDimensionKind<Entities::DimensionAngular3Pt>([&](Entities::DimensionAngular3Pt& d, CadDimensionTemplate&) {
        // The definition point leads here, whereas readDimLine2pt reads it last.
        d.DefinitionPoint = _objectReader->Read3BitDouble();
        d.FirstPoint = _objectReader->Read3BitDouble();
        d.SecondPoint = _objectReader->Read3BitDouble();
        d.AngleVertex = _objectReader->Read3BitDouble();
    });
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDimLine2pt() {
    return readDimensionKind<Entities::DimensionAngular2Line>(
        [&](Entities::DimensionAngular2Line& d, CadDimensionTemplate&) {
            const Vexmath::XY arc = _objectReader->Read2RawDouble();
            // The arc point is stored without Z, so it takes the elevation that
            // readCommonDimensionData put into the text point. This works because the frame runs
            // the common part before this callable.
            d.DimensionArc = XYZ(arc.X, arc.Y, d.TextMiddlePoint.Z);
            d.FirstPoint = _objectReader->Read3BitDouble();
            d.SecondPoint = _objectReader->Read3BitDouble();
            d.AngleVertex = _objectReader->Read3BitDouble();
            d.DefinitionPoint = _objectReader->Read3BitDouble();
        });
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDimRadius() {
    return readDimensionKind<Entities::DimensionRadius>([&](Entities::DimensionRadius& d, CadDimensionTemplate&) {
        d.DefinitionPoint = _objectReader->Read3BitDouble();
        d.AngleVertex = _objectReader->Read3BitDouble();
        d.LeaderLength = _objectReader->ReadBitDouble();
    });
}

// The point on the circle comes first here, unlike the radial record.
DwgObjectReader::TemplatePtr DwgObjectReader::readDimDiameter() {
    return readDimensionKind<Entities::DimensionDiameter>([&](Entities::DimensionDiameter& d, CadDimensionTemplate&) {
        d.AngleVertex = _objectReader->Read3BitDouble();
        d.DefinitionPoint = _objectReader->Read3BitDouble();
        d.LeaderLength = _objectReader->ReadBitDouble();
    });
}

DwgObjectReader::TemplatePtr DwgObjectReader::readDimArc() {
    return readDimensionKind<Entities::DimensionArc>([&](Entities::DimensionArc& d, CadDimensionTemplate&) {
        d.DefinitionPoint = _objectReader->Read3BitDouble();
        d.FirstPoint = _objectReader->Read3BitDouble();
        d.SecondPoint = _objectReader->Read3BitDouble();
        d.Center = _objectReader->Read3BitDouble();
        // The bits for partial and leader do not shorten the record: the angles and both leader
        // points are read whatever the two bits say.
        d.IsPartial = _objectReader->ReadBit();
        d.StartAngle = _objectReader->ReadBitDouble();
        d.EndAngle = _objectReader->ReadBitDouble();
        d.HasLeader = _objectReader->ReadBit();
        d.LeaderPoint1 = _objectReader->Read3BitDouble();
        d.LeaderPoint2 = _objectReader->Read3BitDouble();
    });
}

// Reads the dimension's handle and the flags, then up to four point references that the flags
// announce. An exception before the loop leaves the method, while one raised by a reference is
// caught and ends just the loop.
DwgObjectReader::TemplatePtr DwgObjectReader::readDimensionAssociation() {
    auto association = std::make_shared<Objects::DimensionAssociation>();
    auto cadTemplate = NewTemplate<CadDimensionAssociationTemplate>(association);
    readCommonNonEntityData(*cadTemplate);
    cadTemplate->DimensionHandle = handleReference();
    // The bit-long is cut to its low 16 bits before the cast: 0x10003 would become 3.
    association->AssociativityFlags =
        static_cast<Objects::AssociativityFlags>(static_cast<std::uint16_t>(_mergedReaders->ReadBitLong()));
    association->IsTransSpace = _mergedReaders->ReadBit();
    association->RotatedDimensionType = static_cast<Objects::RotatedDimensionType>(_mergedReaders->ReadByte());

    using Objects::AssociativityFlags;
    // Pairs each flag with the slot it fills, in the order the references are read. A slot whose
    // flag is not set is left without a value.
    const std::pair<AssociativityFlags, std::optional<OsnapPointRefTemplate>*> references[] = {
        {AssociativityFlags::FirstPointReference, &cadTemplate->FirstPointRef},
        {AssociativityFlags::SecondPointReference, &cadTemplate->SecondPointRef},
        {AssociativityFlags::ThirdPointReference, &cadTemplate->ThirdPointRef},
        {AssociativityFlags::FourthPointReference, &cadTemplate->FourthPointRef},
    };
    // Drawings store more per reference than the fields read here, so a second or later reference
    // can run past the record. The association is then kept with its dimension and the references
    // read before; it is never written to a DXF file.
    for (const auto& [flag, slot] : references) {
        // Nothing is read for a reference whose flag is missing, so the next one present is taken
        // from the same place.
        if (!Vexutil::Extensions::HasFlag(association->AssociativityFlags, flag)) continue;
        try {
            *slot = readOsnapPointRef();
        } catch (const std::exception&) {
            _builder.Notify("Dimension association " + std::to_string(association->Handle()) +
                                ": its point references could not all be read; it keeps those read before",
                            NotificationType::Warning);
            // The failed read stopped somewhere inside the reference, so the start of the next one
            // is not known. The slot stays without a value, as the assignment never took place.
            break;
        }
    }
    return cadTemplate;
}

// Uses up one text, one byte and one handle per call; the text is read just to move past it.
// Exceptions are left to the caller, which turns them into a warning.
OsnapPointRefTemplate DwgObjectReader::readOsnapPointRef() {
    OsnapPointRefTemplate reference;
    // The class name of the reference record.
    _mergedReaders->ReadVariableText();
    reference.OsnapPointRef.ObjectOsnapType = static_cast<Objects::ObjectOsnapType>(_mergedReaders->ReadByte());
    reference.ObjectHandle = handleReference();
    return reference;
}

}  // namespace Draftel::IO::DWG
