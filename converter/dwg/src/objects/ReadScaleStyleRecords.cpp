/*
 * Reads scales, visual styles and binary records, each into a new object wrapped in a template
 * after the common non-entity data. Scales and styles take a few named fields, while a binary
 * record keeps everything after its version as raw bytes and reports its progress to the builder.
 */
#include <cstdio>

#include "draftel/Objects/AEC/AecBinRecord.h"
#include "draftel/Objects/Scale.h"
#include "draftel/Objects/VisualStyle.h"
#include "draftel/dwg/readers/DwgObjectReader.h"
#include "draftel/dwg/templates/CadProxyTemplates.h"
#include "draftel/dwg/templates/TemplatePool.h"

namespace Draftel::IO::DWG {

using namespace Templates;

namespace {

// A 64-bit handle has at most 16 hex digits, so 24 characters hold it with its terminator. The
// cast makes the argument match %llX on every platform.
std::string upperHexHandle(std::uint64_t handle) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
    return text;
}

}  // namespace

DwgObjectReader::TemplatePtr DwgObjectReader::readScale() {
    auto scale = std::make_shared<Objects::Scale>();
    auto cadTemplate = NewTemplate<CadTemplateT<Objects::Scale>>(scale);
    readCommonNonEntityData(*cadTemplate);
    // This value isn't kept, but it must be consumed to reach the units that follow in the same
    // stream.
    _objectReader->ReadBitShort();
    scale->SetName(_textReader->ReadVariableText());
    scale->PaperUnits = _objectReader->ReadBitDouble();
    scale->DrawingUnits = _objectReader->ReadBitDouble();
    scale->IsUnitScale = _objectReader->ReadBit();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readVisualStyle() {
    auto style = std::make_shared<Objects::VisualStyle>();
    auto cadTemplate = NewTemplate<CadTemplateT<Objects::VisualStyle>>(style);
    readCommonNonEntityData(*cadTemplate);
    style->SetName(_textReader->ReadVariableText());
    style->Type = _objectReader->ReadBitLong();
    // The rest of the record is left unread: the style's name and type are all the drawing needs,
    // and every record is found through the object map.
    _objectReader->ReadBitShort();
    _objectReader->ReadBit();
    _objectReader->ReadBitLong();
    return cadTemplate;
}

DwgObjectReader::TemplatePtr DwgObjectReader::readBinRecord() {
    auto record = std::make_shared<Objects::AEC::AecBinRecord>();
    auto cadTemplate = NewTemplate<CadNonGraphicalObjectTemplate>(record);
    readCommonNonEntityData(*cadTemplate);
    if (R2000Plus) record->Version = _objectReader->ReadBitLong();

    // The position is taken after the version read, because the data starts there.
    const std::int64_t position = _objectReader->PositionInBits();
    const std::string handle = upperHexHandle(record->Handle());
    _builder.Notify("BinRecord: Handle reader at position " + std::to_string(position) + ", BinRecord Handle: " + handle,
                    NotificationType::None);
    // _size is in bytes and the position in bits. With a size of 100 and position 83, 717 bits are
    // left, giving 89 whole bytes; the last 5 bits are dropped.
    const std::int64_t left = static_cast<std::int64_t>(_size) * 8 - position;
    const std::int64_t bytes = left > 0 ? left / 8 : 0;
    // With less than one whole byte left, the record is returned with its version and no data.
    if (bytes <= 0) return cadTemplate;
    record->BinaryData = _objectReader->ReadBytes(bytes);
    _builder.Notify("BinRecord: Read " + std::to_string(bytes) + " bytes of binary data. Version: " +
                        std::to_string(record->Version) + ", Handle: " + handle,
                    NotificationType::None);
    return cadTemplate;
}

}  // namespace Draftel::IO::DWG
