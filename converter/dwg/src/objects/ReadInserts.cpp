/*
 * Reads block references from a DWG object record, both the single kind and the kind repeated in
 * columns and rows, into the same entity type. Plain values go into the insert, while handles,
 * which are only numbers at this stage, go into the template wrapped around it. Both entry points
 * run the shared data step first and the shared handle step last, because the data step sets the
 * attribute flag and count that decide how many handles are taken. The grid values sit between the
 * two steps.
 */
#include "draftel/Entities/Insert.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadInsertTemplate.h"
#include "RefusedValues.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

DwgObjectReader::TemplatePtr DwgObjectReader::readInsert() {
    auto insert = std::make_shared<Entities::Insert>();
    auto cadTemplate = NewTemplate<CadInsertTemplate>(insert);
    readInsertCommonData(*cadTemplate);
    readInsertCommonHandles(*cadTemplate);
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readMInsert() {
    auto insert = std::make_shared<Entities::Insert>();
    auto cadTemplate = NewTemplate<CadInsertTemplate>(insert);
    readInsertCommonData(*cadTemplate);
    // A bit short comes back signed, so the cast restores counts above 32767: a stored 40000 is
    // read as -25536 and becomes 40000 again.
    insert->ColumnCount = static_cast<std::uint16_t>(_objectReader->ReadBitShort());
    insert->RowCount = static_cast<std::uint16_t>(_objectReader->ReadBitShort());
    insert->ColumnSpacing = _objectReader->ReadBitDouble();
    insert->RowSpacing = _objectReader->ReadBitDouble();
    readInsertCommonHandles(*cadTemplate);
    return cadTemplate;
}

void DwgObjectReader::readInsertCommonData(CadInsertTemplate& cadTemplate) {
    // The template holds its object by a base type, so the cast is checked here once. The two
    // callers above pass an insert.
    const auto insert = std::dynamic_pointer_cast<Entities::Insert>(cadTemplate.CadObject());
    if (!insert) throw InvalidOperationException("A block reference record needs an insert to read into");
    readCommonEntityData(cadTemplate);

    insert->InsertPoint = _objectReader->Read3BitDouble();
    // The value is an argument, so it has left the stream before the setter can refuse it, and the
    // reads that follow stay in step.
    const auto setScale = [&](void (Entities::Insert::*set)(double), const char* name, double value) {
        setOrKeepDefault(_builder, *insert, name, [&] { ((*insert).*set)(value); });
    };
    // A scale of 0 is refused by the model: that scale keeps its default 1 with a Warning.
    if (R13_14Only) {
        const Vexmath::XYZ scale = _objectReader->Read3BitDouble();
        setScale(&Entities::Insert::SetXScale, "XScale", scale.X);
        setScale(&Entities::Insert::SetYScale, "YScale", scale.Y);
        setScale(&Entities::Insert::SetZScale, "ZScale", scale.Z);
    } else {
        // Two bits tell which factors are stored. In case 0 the y and z factors may be left out
        // when they equal x: x = 2.5 with both left out gives 2.5 three times. The fallback is the
        // x that was read, not the one the model kept, so x = 0 with both left out is refused
        // three times.
        switch (_objectReader->Read2Bits()) {
            case 0: {
                const double x = _objectReader->ReadDouble();
                setScale(&Entities::Insert::SetXScale, "XScale", x);
                setScale(&Entities::Insert::SetYScale, "YScale", _objectReader->ReadBitDoubleWithDefault(x));
                setScale(&Entities::Insert::SetZScale, "ZScale", _objectReader->ReadBitDoubleWithDefault(x));
                break;
            }
            case 1:
                setScale(&Entities::Insert::SetXScale, "XScale", 1.0);
                setScale(&Entities::Insert::SetYScale, "YScale", _objectReader->ReadBitDoubleWithDefault(1.0));
                setScale(&Entities::Insert::SetZScale, "ZScale", _objectReader->ReadBitDoubleWithDefault(1.0));
                break;
            case 2: {
                const double scale = _objectReader->ReadDouble();
                setScale(&Entities::Insert::SetXScale, "XScale", scale);
                setScale(&Entities::Insert::SetYScale, "YScale", scale);
                setScale(&Entities::Insert::SetZScale, "ZScale", scale);
                break;
            }
            default:
                setScale(&Entities::Insert::SetXScale, "XScale", 1.0);
                setScale(&Entities::Insert::SetYScale, "YScale", 1.0);
                setScale(&Entities::Insert::SetZScale, "ZScale", 1.0);
                break;
        }
    }
    insert->Rotation = _objectReader->ReadBitDouble();
    insert->Normal = _objectReader->Read3BitDouble();
    cadTemplate.HasAtts = _objectReader->ReadBit();
    // The count is stored only from R2004 and only with attributes; otherwise it must be 0.
    cadTemplate.OwnedObjectsCount = 0;
    if (R2004Plus && cadTemplate.HasAtts) cadTemplate.OwnedObjectsCount = _objectReader->ReadBitLong();
}

void DwgObjectReader::readInsertCommonHandles(CadInsertTemplate& cadTemplate) {
    cadTemplate.BlockHeaderHandle = handleReference();
    // Without attributes the record has no end-of-sequence handle either, so nothing more may be
    // taken.
    if (!cadTemplate.HasAtts) return;
    if (R2004Plus) {
        // A handle takes at least one byte, hence 8 bits each: 5 attributes need 40 bits or more.
        checkCount(cadTemplate.OwnedObjectsCount, 8, *_handlesReader, "attributes");
        for (std::int32_t i = 0; i < cadTemplate.OwnedObjectsCount; ++i) {
            cadTemplate.OwnedObjectsHandlers.Add(handleReference());
        }
    } else {
        // Older files name only the two ends of the attribute sequence.
        cadTemplate.FirstAttributeHandle = handleReference();
        cadTemplate.EndAttributeHandle = handleReference();
    }
    cadTemplate.SeqendHandle = handleReference();
}

}  // namespace Draftel::IO::DWG
